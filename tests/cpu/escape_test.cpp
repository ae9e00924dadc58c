/*
 * Tests instruction words outside the PowerPC set that the emulator gives a meaning: a memory
 * fill, a memory copy and the call into the firmware. The transfers are checked against a bytewise
 * model in ordinary C++, then at protected pages, at the end of RAM and when the window closes.
 * They take the destination in r3, the source or fill byte in r4 and the count in r5.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

constexpr const char* kFill = ".long 0x00333301";
constexpr const char* kCopy = ".long 0x00333302";

/// Four pages from `kPage` on, in frames of descending order, for user code.
class Escape : public ProcessorTest {
protected:
    static constexpr std::uint32_t kSize = 0x4000;

    Escape() {
        for (std::uint32_t page = 0; page < 4; ++page)
            entries[page] = mapPage(kPage + page * 0x1000, (kFrame - page * 0x1000) | kReadWrite);
        // Since 251 does not divide the page size, equal offsets in neighbouring pages hold
        // different bytes, and a mix-up of pages shows.
        for (std::uint32_t i = 0; i < kSize; ++i)
            at(i) = i % 251;
    }

    // Offset 0x1234 lies at `kFrame` - 0x1000 + 0x234. As the frames descend, a transfer that ran
    // on physically past a page's end would touch the wrong bytes.
    static std::uint8_t& at(std::uint32_t offset) {
        return gMemory[kFrame - (offset & ~0xfff) + offset % 0x1000];
    }

    static std::vector<std::uint8_t> contents() {
        std::vector<std::uint8_t> bytes(kSize);
        for (std::uint32_t i = 0; i < kSize; ++i)
            bytes[i] = at(i);
        return bytes;
    }

    // Runs one transfer in user state with data translation on, and checks that the three operands
    // are unchanged, also after a fault.
    void escape(const char* which, std::uint32_t r3, std::uint32_t r4, std::uint32_t r5) {
        gCPU.msr = Msr::PR | Msr::DR;
        r(3) = r3;
        r(4) = r4;
        r(5) = r5;
        execute(which);
        EXPECT_THAT(std::span(&r(3), 3), testing::ElementsAre(r3, r4, r5));
    }

    std::uint32_t entries[4];
};

TEST_F(Escape, FillAndCopyActBytewiseInAscendingOrder) {
    const struct {
        std::uint32_t to, from, count;
    } cases[] = {
        {0xff0, 0x3000, 8},     {0xff0, 0x1ff8, 0x2000}, {0x1801, 0x1800, 0x1000},
        {0x1ffe, 0x1ff0, 0x40}, {0x100, 0x101, 0x1000},  {kSize, kSize, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.to << " from " << c.from);
        for (std::uint32_t i = 0; i < kSize; ++i)
            at(i) = i % 251;
        std::vector<std::uint8_t> expected = contents();
        // Reads and writes the same vector in ascending order, so overlap behaves as in the guest:
        // copying from 0x1800 to 0x1801 spreads the first byte over the whole range.
        for (std::uint32_t i = 0; i < c.count; ++i)
            expected[c.to + i] = expected[c.from + i];
        escape(kCopy, kPage + c.to, kPage + c.from, c.count);
        EXPECT_TRUE(contents() == expected);

        std::fill_n(expected.begin() + c.to, c.count, 0xfe);
        // Only the low byte of 0x12fe is the fill value.
        escape(kFill, kPage + c.to, 0x12fe, c.count);
        EXPECT_TRUE(contents() == expected);
        EXPECT_EQ(gCPU.pc, kCode + 4);
    }
}

TEST_F(Escape, TheDestinationIsTranslatedAsAStore) {
    for (const char* which : {kFill, kCopy}) {
        // Rewriting the entry also clears the changed bit that the previous round left.
        setWord(entries[0], kFrame | kReadWrite);
        setWord(entries[1], (kFrame - 0x1000) | kReadOnly);
        at(0xfff) = at(0x1000) = 0xff;
        escape(which, kPage + 0xfff, kPage + 0x3000, 2);
        EXPECT_EQ(gCPU.pc, 0x300U);
        EXPECT_EQ(gCPU.srr0, kCode);
        // 0x08000000 reports a protection violation and 0x02000000 a store. The first byte, in the
        // writable page, has been written by then.
        EXPECT_EQ(gCPU.dsisr, 0x0a000000U);
        EXPECT_EQ(gCPU.dar, kPage + 0x1000);
        EXPECT_NE(at(0xfff), 0xff);
        EXPECT_EQ(at(0x1000), 0xff);
        EXPECT_TRUE(word(entries[0]) & kChanged);
    }
    EXPECT_FALSE(word(entries[3]) & kChanged) << "the source is only read";

    // The second source byte lies beyond the mapped pages, so this is a missing translation on a
    // load, without the store bit.
    escape(kCopy, kPage, kPage + kSize - 1, 2);
    EXPECT_EQ(gCPU.dsisr, 0x40000000U);
}

TEST_F(Escape, StopsSilentlyAtTheEndOfRam) {
    for (const char* which : {kFill, kCopy}) {
        // Two bytes remain before the end of RAM, while the count asks for almost 4 GiB. The last
        // byte must be written and no exception taken.
        r(3) = gMemorySize - 2;
        r(4) = kFrame + 1;
        r(5) = 0xffffffff;
        gMemory[gMemorySize - 1] = 0;
        execute(which);
        EXPECT_EQ(gCPU.pc, kCode + 4);
        EXPECT_NE(gMemory[gMemorySize - 1], 0);
    }
}

TEST_F(Escape, ClosingTheWindowEndsALoopOfLargeTransfersAfterAWholeOne) {
    for (const std::string which : {kFill, kCopy}) {
        reset();
        gStandInDevices.onAttendWindow = ppc_stop;
        r(3) = kOtherFrame;
        r(4) = kFrame + 1;
        r(5) = kSize;
        // This is the last byte of the copy's source, and the fill byte is 1 as well, so one check
        // of the last destination byte serves both.
        gMemory[kFrame + kSize] = 1;
        gCPU.ctr = 100;
        run("1: " + which + "; bdnz 1b");
        // One tick instead of a hundred rounds: the stop took effect after the first transfer,
        // which the next check shows to be complete.
        EXPECT_EQ(gCPU.tb, 1U);
        EXPECT_EQ(gMemory[kOtherFrame + kSize - 1], 1);
    }
}

TEST_F(Escape, TheFirmwareCallWorksOnlyAtItsEntry) {
    gStandInFirmware = [] { ++r(3); };
    gCPU.lr = 0x2000;
    gPromOSIEntry = kCode;
    execute(".long 0x00345678");
    EXPECT_EQ(gCPU.pc, 0x2000U);

    // With the entry elsewhere the same word is an unknown instruction, and r3 keeps the 1 from
    // the first call.
    gPromOSIEntry = kCode - 4;
    execute(".long 0x00345678");
    EXPECT_THAT(output, testing::HasSubstr("unknown instruction"));
    EXPECT_EQ(r(3), 1U);
}

} // namespace
} // namespace vexmir
