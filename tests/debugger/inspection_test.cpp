/*
 * Checks the debugger commands that look at guest memory, devices and code. A typed address is
 * translated with the guest's current settings and then read physically, and either step can fail
 * with its own message. Taking snapshot() before and after shows that looking leaves the page
 * table and the CPU, CUDA and single-step state unchanged. Dumps and listings are checked for
 * their layout, length and stopping point.
 */
#include "cpu/ppc_mmu.h"
#include "debugger/stopped_machine.h"
#include "foundation/endianess.h"
#include "io/cuda_state.h"

#include <gmock/gmock.h>

#include <vector>

namespace vexmir {
namespace {

using testing::EndsWith;
using testing::StartsWith;

class Inspection : public StoppedMachine {
protected:
    // Must match the table that mapOnePage() installs: a zero mask in sdr1 means 64 KiB, and
    // snapshot() copies that range.
    static constexpr std::uint32_t kPageTable = 0x300000, kPageTableSize = 0x10000;

    /// Effective page 0x7000 is physical page 0x2000, and nothing else is mapped.
    static void mapOnePage() {
        // The table has to be in place first, because ppc_mmu_page_create() writes its entry
        // there.
        ppc_mmu_set_sdr1(kPageTable, false);
        ppc_mmu_page_create(0x7000, 0x2000);
        gCPU.msr |= Msr::DR;
    }

    static void store(std::uint32_t pa, std::string_view bytes) { std::ranges::copy(bytes, gMemory + pa); }

    static std::vector<std::uint8_t> snapshot() {
        std::vector<std::uint8_t> bytes(gMemory + kPageTable, gMemory + kPageTable + kPageTableSize);
        // Appends a record as raw bytes, so a change in a field shows up without the field being
        // named here.
        const auto add = [&bytes](const auto& record) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
            bytes.insert(bytes.end(), first, first + sizeof record);
        };
        add(gCPU);
        add(gCUDA);
        add(gSinglestep);
        return bytes;
    }
};

TEST_F(Inspection, ReadsThroughTheGuestsTranslationWithoutMarkingThePage) {
    mapOnePage();
    store(0x2010, "\x01\x23\x45\x67\x89\xab\xcd\xef");
    store(0x2020, "100%s");
    // Taken after the setup, so a referenced bit set by one of the reads below would show as a
    // difference.
    const auto before = snapshot();
    expectAnswers({
        {"e2p 0x7123", "effective: 00007123, physical: 00002123"},
        {"ib 0x7010", "@00007010: 01   (physical: 00002010)"},
        {"ih 0x7010", "@00007010: 0123   (physical: 00002010)"},
        {"iw 0x7011", "@00007011: 23456789   (physical: 00002011)"},
        {"id 0x7010", "@00007010: 0123456789abcdef   (physical: 00002010)"},
        {"is 0x7020", "@00007020: '100%s'   (physical: 00002020)"},
    });
    for (const std::string command : {"e2p", "ib", "ih", "iw", "id", "is", "im", "dump"})
        EXPECT_EQ(type(command + " 0x8000"), "cant translate effective address 00008000");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Inspection, SurvivesTranslationsThatWouldEndTheGuest) {
    mapOnePage();
    // This segment and the table beyond RAM below would both be fatal to a guest access; the
    // debugger has to answer with a message instead.
    gCPU.sr[1] = 0x80000000; // a direct-store segment
    EXPECT_EQ(type("iw 0x10000000"), "cant translate effective address 10000000");

    ppc_mmu_set_sdr1(0x70000000, false);
    const auto before = snapshot();
    EXPECT_EQ(type("iw 0x7000"), "cant translate effective address 00007000");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Inspection, ReadsDevicesOnlyWhereThatChangesNothing) {
    store_be<std::uint64_t>(display.pixels().data(), 0x1122334455667788);
    gCPU.tb = 1 << 20;
    const auto before = snapshot();
    expectAnswers({
        {"id 0x84000000", "@84000000: 1122334455667788   (physical: 84000000)"},
        {"iw 0xff000004", "@ff000004: 00000001   (physical: ff000004)"},
        {"ib 0x80860000", "@80860000: 7f   (physical: 80860000)"},
        {"iw 0x80800024", "@80800024: 00000000   (physical: 80800024)"},
        {"iw 0xfec00000", "@fec00000: 00000000   (physical: fec00000)"},
        {"ib 0x80816400", "@80816400: 00   (physical: 80816400)"},
    });
    // Width matters as much as address: 0x80860000 can be read as a byte but not as a word. The
    // substr(5) below strips a prefix such as "iw 0x" and leaves the eight digits of the address.
    for (const std::string line : {
             "iw 0x04000000", // nobody's
             "iw 0x03fffffe", // half in RAM
             "is 0x84000000", // not RAM
             "id 0x80800020", // too wide for any register
             "iw 0x80860000", // too wide for NVRAM
             "ib 0x80860001", // between two of its bytes
             "iw 0x80800018", // write-only in the interrupt controller
             "ib 0x80816800", // CUDA's timer
             "ib 0x80816001", // between two of its registers
             "iw 0xfee00001", // across the configuration latch
             "iw 0xfed00000", // elsewhere in that window
             "iw 0x80800040", // Mac I/O
             "ih 0xfe001c40", // IDE data
         })
        EXPECT_EQ(type(line), "cant read at physical address " + line.substr(5));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Inspection, AStringEndsWithRam) {
    // The text fills RAM to its last byte without a terminator, so the end of RAM has to end it.
    // 2000 is 0x7d0, which puts the start at 0x03fff830.
    store(kRamSize - 2000, repeated("x", 2000));
    EXPECT_EQ(type("is 0x4000000 - 2000"), "@03fff830: '" + repeated("x", 2000) + "'   (physical: 03fff830)");
}

TEST_F(Inspection, AMemoryDumpHasSixteenLinesOrEndsAtTheFirstFailure) {
    mapOnePage();
    // The text is 19 bytes long and ends right at the page boundary. The first line takes 16 bytes
    // from 0x7fed and the second the 3 left from 0x7ffd; the failure at 0x8000 is printed ahead of
    // that short line.
    store(0x2fed, "Hello,\x1f\x80 world!\n%s.");
    EXPECT_EQ(type("im 0x7fed"),
              "@00007fed 48 65 6c 6c 6f 2c 1f 80 20 77 6f 72 6c 64 21 0a Hello,   world!      \n"
              "cant translate effective address 00008000\n"
              "@00007ffd 25 73 2e                                        %s.                  ");
    const std::string whole = type("im 0x7000, 1");
    // Lines take 80 characters with their newline, and the last one has no newline, hence the + 1.
    EXPECT_EQ(whole.size() + 1, 16 * 80u);
    EXPECT_EQ(whole.substr(15 * 80, 12), "@000070f0 00");
}

TEST_F(Inspection, AListingShowsEachWordAtItsOwnAddress) {
    ppc_write_physical_dword(0x1000, 0x4800001048000010);
    // 0x1002 is rounded down to a word boundary. Both words encode a branch by 0x10, so the
    // different targets prove that each is decoded at its own address.
    EXPECT_EQ(type("disasm 0x1002, 2"), "@00001000: 48000010 b         0x1010\n"
                                        "@00001004: 48000010 b         0x1014");
    gCPU.pc = 0x1004;
    EXPECT_THAT(type("u"), StartsWith("@00001004: "));
    // A listing without a count has 16 entries: 0x1004 to 0x1040 in steps of 4.
    EXPECT_THAT(type("u"), EndsWith("@00001040: 00000000 dd        0x00000000"));
    EXPECT_EQ(type("u , 0"), "");
    EXPECT_EQ(type("d 0x3fffffc, -1"), "@03fffffc: 00000000 dd        0x00000000\n"
                                       "cant read at physical address 04000000");
}

TEST_F(Inspection, AnEndlessListingIsCutOff) {
    // 1048576 instructions of 4 bytes cover 4 MiB, so the last address is 0x003ffffc.
    EXPECT_TRUE(type("d 0, -1").ends_with("@003ffffc: 00000000 dd        0x00000000\n"
                                          "listing cut off after 1048576 instructions"));
}

} // namespace
} // namespace vexmir
