// The cross assembler as an independent judge: it must turn the disassembler's text back into the
// same words.
#include "debugger/disassembler/opcodes.h"
#include "debugger/disassembler/ppc_disassembler.h"
#include "foundation/endianess.h"
#include "support/process.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

using Words = std::vector<std::uint32_t>;

class Reassembly : public testing::Test {
protected:
    // The assembler would take a number for a distance, so branch targets are shown by name.
    Reassembly() {
        addr_sym_func_context = &mTarget;
        addr_sym_func = [](CPU_ADDR target, int* length, void* context) {
            std::string& name = *static_cast<std::string*>(context);
            name = "start+" + std::to_string(static_cast<std::int32_t>(target.offset));
            *length = static_cast<int>(name.size());
            return name.c_str();
        };
    }
    ~Reassembly() override { addr_sym_func = nullptr; }

    /// Runs a command that leaves an object file "code.o", and gives the text of that.
    Words textMadeBy(const std::string& command) {
        Process shell({"sh", "-c", command + " && powerpc-linux-gnu-objcopy -O binary -j .text code.o text"},
                      mDirectory.path());
        EXPECT_EQ(shell.run(), 0) << shell.errors().substr(0, 4000);
        const std::string bytes = mDirectory.read("text");
        Words words(bytes.size() / 4);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = load_be<std::uint32_t>(&bytes[4 * i]);
        return words;
    }

    /// Gives the number of words that were not recognised.
    std::size_t expectRoundTrip(const Words& words) {
        std::string source = "start:\n";
        std::size_t unknown = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::string text = disassemble(words[i], 4 * i);
            if (text.starts_with("dd ")) {
                text.replace(0, 2, ".long");
                ++unknown;
            } else if (text.starts_with("mftb ") && text.ends_with(", 0")) {
                text.replace(text.size() - 1, 1, "268");
            }
            source += text + "\n";
        }
        mDirectory.write("code.s", source);
        const Words again = textMadeBy("powerpc-linux-gnu-as -W -mppc -many -mregnames code.s -o code.o");

        EXPECT_EQ(again.size(), words.size());
        for (std::size_t i = 0, failures = 0; i < std::min(words.size(), again.size()) && failures < 20;
             ++i) {
            EXPECT_EQ(again[i], words[i]) << disassemble(words[i], 4 * i);
            failures += again[i] != words[i];
        }
        return unknown;
    }

private:
    ScratchDirectory mDirectory;
    std::string mTarget;
};

TEST_F(Reassembly, TheCLibraryComesBackUnchanged) {
    const Words words = textMadeBy("cp \"$(powerpc-linux-gnu-gcc -print-file-name=libc.so.6)\" code.o");
    ASSERT_GT(words.size(), 100000u);
    // The library also has routines for vector units and later processors.
    EXPECT_LT(expectRoundTrip(words), words.size() / 1000);
}

TEST_F(Reassembly, EveryRowComesBackWithAssortedOperands) {
    // The assembler refuses invalid forms, such as an updating load into its own base register.
    Words operands;
    for (const std::uint32_t rt : {13, 20, 22})
        for (const std::uint32_t ra : {6, 9})
            for (const std::uint32_t rb : {5, 26})
                for (const std::uint32_t rest : {0x5a6, 0x259})
                    operands.push_back(rt << 21 | ra << 16 | rb << 11 | rest);

    Words words;
    for (const powerpc_opcode& row : powerpc_opcodes) {
        // It knows only two time-base registers, and gives icbt the opcode of later embedded processors.
        if (const std::string_view name = row.name.data(); name == "mftb" || name == "icbt")
            continue;
        for (const std::uint32_t bits : operands)
            words.push_back(row.opcode | (bits & ~row.mask));
    }
    expectRoundTrip(words);
}

} // namespace
} // namespace vexmir
