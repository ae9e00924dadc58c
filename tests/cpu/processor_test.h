// A fixture that runs assembly text on the bare processor. The cross assembler does the encoding,
// so the decoder is checked against it along the way.
#pragma once

#include "support/bare_machine.h"
#include "support/outcome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmir {

std::vector<std::uint32_t> assemble(const std::string& source);

class ProcessorTest : public testing::Test {
protected:
    /// Where code is put. An instruction BAT maps the first MiB one to one for either state.
    static constexpr std::uint32_t kCode = 0x10000;
    /// An effective address that only the page table maps, and two frames that are not neighbours.
    static constexpr std::uint32_t kPage = 0x2abcd000;
    static constexpr std::uint32_t kFrame = 0x500000;
    static constexpr std::uint32_t kOtherFrame = 0x400000;

    // In the second word of a page-table entry.
    static constexpr std::uint32_t kReferenced = 0x100;
    static constexpr std::uint32_t kChanged = 0x80;
    static constexpr std::uint32_t kReadWrite = 2;
    static constexpr std::uint32_t kReadOnly = 3;

    ProcessorTest() { reset(); }

    /// Real mode with floating point on, and the decrementer far from zero.
    void reset();

    /// Puts code at a physical address and gives the address after it.
    static std::uint32_t place(std::uint32_t pa, const std::string& source);

    /// Executes the instruction at `pc`.
    void step();
    /// Executes one instruction at `kCode`.
    void execute(const std::string& instruction);
    /// Runs from `kCode` to the end of the source, or until a vector without a handler is reached,
    /// which clobbers r31. Either way it adds to the time: one instruction at the end, two at a vector.
    void run(const std::string& source);

    /// Expects one instruction to end the process with a line that matches.
    static void expectFatal(const std::string& instruction, const std::string& pattern);

    /// Enters a page in slot `slot` of its primary or secondary group; gives its second word's address.
    static std::uint32_t mapPage(std::uint32_t ea, std::uint32_t page_word, int slot = 0,
                                 bool secondary = false);

    static std::uint32_t& r(int n) { return gCPU.gpr[n]; }
    static std::uint32_t word(std::uint32_t pa) { return load_be<std::uint32_t>(gMemory + pa); }
    static void setWord(std::uint32_t pa, std::uint32_t value) { store_be(gMemory + pa, value); }

    BareMachine machine;
    /// What the last `step`, `execute` or `run` printed after its opening line.
    std::string output;
    /// The vector at which the last `run` ended, or 0.
    std::uint32_t vector = 0;
    /// Called when code under `run` touches a device.
    std::function<void()> onDeviceAccess;

private:
    void resume();
};

} // namespace vexmir
