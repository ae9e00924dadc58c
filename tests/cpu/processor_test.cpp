/*
 * Turns assembly text into guest code and runs it with a known way to stop. Source is assembled
 * once, cached, and written into guest memory as big-endian words. For a whole run, a firmware
 * call placed behind the code stops the processor at the end, while vectors that a test has not
 * replaced read a device register, which the device hook recognises by its low address. Output is
 * captured around each run for the tests to compare.
 */
#include "cpu/processor_test.h"

#include "support/scratch_directory.h"

#include <cstdlib>
#include <map>

namespace vexmir {
namespace {

constexpr std::uint32_t kVectorsEnd = 0x1000;

/// The handler that every vector starts with: a read of the register page, which `run` listens for.
constexpr const char* kReportVector = "lis r31,0x8080; lbz r31,0(r31)";

// Takes the words straight from the ELF file. The text header is found one entry past the start of
// the section table, and no relocations are applied, so the source must resolve its own labels.
std::vector<std::uint32_t> runAssembler(const std::string& source) {
    const ScratchDirectory scratch;
    const std::string command = "exec " GUEST_ASSEMBLER " -mregnames -m7400 -o '" + scratch.path("code.o") +
                                "' '" + scratch.write("code.s", source + "\n") + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot assemble " + source);

    // The first section is .text.
    const std::string object = scratch.read("code.o");
    const auto at = [&](std::size_t offset) { return load_be<std::uint32_t>(&object.at(offset)); };
    const std::uint32_t text = at(offsetof(Elf32_Ehdr, e_shoff)) + sizeof(Elf32_Shdr);
    std::vector<std::uint32_t> words(at(text + offsetof(Elf32_Shdr, sh_size)) / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = at(at(text + offsetof(Elf32_Shdr, sh_offset)) + 4 * i);
    return words;
}

} // namespace

std::vector<std::uint32_t> assemble(const std::string& source) {
    static std::map<std::string, std::vector<std::uint32_t>> known;
    // runAssembler finishes before known[source] creates the entry, so a throw leaves no empty
    // program in the cache.
    if (!known.contains(source))
        known[source] = runAssembler(source);
    return known[source];
}

// Replaces the whole machine, so page mappings and registers set earlier must be set again. The
// member onDeviceAccess is kept.
void ProcessorTest::reset() {
    testing::internal::CaptureStdout();
    machine = BareMachine();
    testing::internal::GetCapturedStdout();

    gCPU.msr = Msr::FP | Msr::ME;
    gCPU.dec = 0x7fffffff;
    ppc_mmu_set_ibatu(3, 0x1f);
    for (std::uint32_t pa = 0x100; pa < kVectorsEnd; pa += 0x100)
        place(pa, kReportVector);
}

std::uint32_t ProcessorTest::place(std::uint32_t pa, const std::string& source) {
    for (const std::uint32_t instruction : assemble(source)) {
        setWord(pa, instruction);
        pa += 4;
    }
    return pa;
}

void ProcessorTest::resume() {
    testing::internal::CaptureStdout();
    ppc_run();
    output = testing::internal::GetCapturedStdout();
    // This drops the opening line. Without a newline, npos + 1 is 0 and nothing is erased.
    output.erase(0, output.find('\n') + 1);
}

void ProcessorTest::step() {
    // The stop request is made before the run, and the loop takes notice of it after one
    // instruction.
    ppc_stop();
    resume();
}

void ProcessorTest::execute(const std::string& instruction) {
    place(gCPU.pc = kCode, instruction);
    step();
}

void ProcessorTest::run(const std::string& source) {
    // place returns the address behind the last instruction, which is where the firmware call
    // goes.
    gPromOSIEntry = place(gCPU.pc = kCode, source);
    setWord(gPromOSIEntry, kFirmwareCallOpcode);
    gStandInFirmware = ppc_stop;
    vector = 0;
    gStandInDevices.onAccess = [this] {
        if (gCPU.pc < kVectorsEnd) {
            // The lbz is the second instruction of the reporting handler, so pc is the vector plus
            // 4: 0x304 means 0x300.
            vector = gCPU.pc - 4;
            ppc_stop();
        } else if (onDeviceAccess) {
            onDeviceAccess();
        }
    };
    resume();
    // The hook captures this but sits in a global, so it must not outlive the test.
    gStandInDevices.onAccess = [] {};
}

void ProcessorTest::expectFatal(const std::string& instruction, const std::string& pattern) {
    place(gCPU.pc = kCode, instruction);
    EXPECT_FATAL((ppc_stop(), ppc_run()), pattern) << instruction;
}

std::uint32_t ProcessorTest::mapPage(std::uint32_t ea, std::uint32_t page_word, int slot, bool secondary) {
    const std::uint32_t vsid = gCPU.sr[ea >> 28] & 0xffffff;
    // For kPage the page index is 0xabcd. With SDR1 at 0x300003 the mask is 0xfff, so there are
    // 4096 groups of 64 bytes from 0x300000. slot must be 0 to 7, as an entry takes 8 bytes.
    const std::uint32_t hash = (vsid & 0x7ffff) ^ (ea >> 12 & 0xffff);
    const std::uint32_t index = (secondary ? ~hash : hash) & ((gCPU.sdr1 & 0x1ff) << 10 | 0x3ff);
    const std::uint32_t entry = (gCPU.sdr1 & 0xffff0000) + 64 * index + 8 * slot;
    setWord(entry, 0x80000000 | vsid << 7 | secondary << 6 | (ea >> 22 & 0x3f));
    setWord(entry + 4, page_word);
    return entry + 4;
}

} // namespace vexmir
