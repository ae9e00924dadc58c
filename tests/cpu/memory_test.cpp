/*
 * Calls the memory access functions directly, and partly through guest code, at the places where
 * an access can go wrong: the end of RAM, a boundary between two pages, and an address that only
 * one kind of translation knows. Most page tests map two physical pages side by side at kPage and
 * kBoundary, access a few bytes before the boundary, and look at both physical sides. The results
 * separate accesses that are done, that fault in the guest, and that are impossible.
 */
#include "cpu/processor_test.h"

#include <sys/mman.h>

namespace vexmir {
namespace {

constexpr std::uint32_t kFramebuffer = 0x84000000;

class Memory : public ProcessorTest {
protected:
    static constexpr std::uint32_t kBoundary = kPage + 0x1000;

    // Each call rewrites the same two page-table entries, so a test can change what lies on either
    // side of the boundary between rounds.
    static void mapBoth(std::uint32_t first, std::uint32_t second) {
        gCPU.msr |= Msr::DR;
        mapPage(kPage, first);
        mapPage(kBoundary, second);
    }

    static std::uint8_t byteAt(std::uint32_t pa) {
        // The fill value is none of the bytes 1 to 8 that the crossing test writes, so a read that
        // delivers nothing does not pass for data.
        std::uint8_t byte = 0xee;
        ppc_read_physical_byte(pa, byte);
        return byte;
    }
};

TEST_F(Memory, RamIsZeroAndCostsNothingUntilTouched) {
    constexpr std::uint32_t kSize = 1 << 30;
    ASSERT_TRUE(ppc_init_physical_memory(kSize));
    // mincore reports one byte for each host page and its low bit means resident. This has to come
    // before the word at 0x200 is read, since that read touches a page.
    std::vector<unsigned char> resident(kSize / sysconf(_SC_PAGESIZE));
    ASSERT_EQ(mincore(gMemory, kSize, resident.data()), 0);
    EXPECT_EQ(std::ranges::count_if(resident, [](unsigned char page) { return page & 1; }), 0);
    EXPECT_EQ(word(0x200), 0U);
    EXPECT_FATAL(ppc_init_physical_memory(0x3ffffff), "CPU/MMU] <Error> Main memory size must >= 64MB!\n");
}

TEST_F(Memory, TheEndOfRam) {
    // The sizes end on a page boundary, one byte into a page and one byte short of a full page, so
    // the limit is checked to the byte and not to the page.
    for (const std::uint32_t size : {0x4000000, 0x4000001, 0x4000fff}) {
        ASSERT_TRUE(ppc_init_physical_memory(size));
        std::uint8_t* host = nullptr;
        EXPECT_EQ(ppc_direct_physical_memory_handle(size - 1, host), kAccessDone);
        // The failed call must leave host alone, since the lines below still use it for the last
        // byte.
        EXPECT_EQ(ppc_direct_physical_memory_handle(size, host), kAccessImpossible);
        // Only the first byte, 0x11, fits into RAM, and the write still counts as done.
        EXPECT_EQ(ppc_write_physical_dword(size - 1, 0x1122334455667788), kAccessDone);
        EXPECT_EQ(*host, 0x11);

        EXPECT_EQ(ppc_physical_span(size - 1, 1).value().data(), host);
        EXPECT_TRUE(ppc_physical_span(size, 0));
        EXPECT_FALSE(ppc_physical_span(size - 1, 2));
        // In 32 bits 0xffffffff + 2 would wrap to 1, and in 64 bits 1 + ~0 would wrap to 0. Either
        // sum would look as if it were in range.
        EXPECT_FALSE(ppc_physical_span(0xffffffff, 2));
        EXPECT_FALSE(ppc_physical_span(1, ~std::uint64_t{0}));
    }
}

TEST_F(Memory, AccessesCrossPagesOfRamAndOfTheFramebuffer) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{kFrame, kOtherFrame},
                                                             {kFrame, kFramebuffer},
                                                             {kFramebuffer, kFrame},
                                                             {kFramebuffer + 0x5000, kFramebuffer}};
    for (const auto& [first, second] : cases) {
        mapBoth(first, second);
        for (std::uint32_t head = 1; head < 8; ++head) {
            SCOPED_TRACE(testing::Message() << std::hex << first << ", " << second << ", " << head);
            ASSERT_EQ(ppc_write_effective_dword(kBoundary - head, 0x0102030405060708), kAccessDone);
            // With head = 3, bytes 1 to 3 lie at first + 0xffd to first + 0xfff and byte 4 at
            // second + 0.
            for (std::uint32_t i = 0; i < 8; ++i)
                EXPECT_EQ(byteAt(i < head ? first + 0x1000 - head + i : second + i - head), i + 1);
            std::uint64_t dword = 0;
            EXPECT_EQ(ppc_read_effective_dword(kBoundary - head, dword), kAccessDone);
            EXPECT_EQ(dword, 0x0102030405060708U);
        }
        r(3) = kBoundary;
        r(4) = 0xa1b2c3d4;
        // The stw leaves a1 b2 c3 before the boundary and d4 after it. The sth writes c3 d4 over
        // the same two bytes, so r7 must equal r5.
        run("stw r4,-3(r3); lwz r5,-3(r3); lhz r6,-1(r3); sth r4,-1(r3); lwz r7,-3(r3); lbz r8,0(r3)");
        EXPECT_THAT(std::span(&r(5), 4), testing::ElementsAre(0xa1b2c3d4, 0xc3d4, 0xa1b2c3d4, 0xd4));
    }
}

TEST_F(Memory, OnlyHalfWordsCrossIntoOtherDevices) {
    for (const bool deviceFirst : {false, true}) {
        const std::uint32_t device = StandInDevices::kRegisterPage;
        mapBoth(deviceFirst ? device : kFrame, deviceFirst ? kFrame : device);
        std::uint32_t value = 7;
        // A refused access leaves no half-done work: value stays 7, and the RAM on either side of
        // the boundary stays zero.
        EXPECT_EQ(ppc_read_effective_word(kBoundary - 2, value), kAccessImpossible);
        EXPECT_EQ(value, 7U);
        EXPECT_EQ(ppc_write_effective_dword(kBoundary - 2, ~std::uint64_t{0}), kAccessImpossible);
        EXPECT_EQ(word(kFrame) | word(kFrame + 0xffc), 0U);

        std::uint16_t half = 0;
        EXPECT_EQ(ppc_write_effective_half(kBoundary - 1, 0x1234), kAccessDone);
        EXPECT_EQ(ppc_read_effective_half(kBoundary - 1, half), kAccessDone);
        EXPECT_EQ(half, 0x1234);
        // In the first round the half word left 0x12 in the last byte of kFrame, which would upset
        // the zero check of the second round.
        setWord(kFrame + 0xffc, 0);
    }
}

TEST_F(Memory, AFaultOnTheSecondPage) {
    mapPage(kPage, kFrame);
    gCPU.msr = Msr::DR;
    EXPECT_EQ(ppc_write_effective_word(kBoundary - 2, 0x11223344), kAccessFaulted);
    // The fault address is the start of the missing page, not the start of the access.
    EXPECT_EQ(gCPU.dar, kBoundary);
    EXPECT_EQ(word(kFrame + 0xffc), 0U);

    // The first fault changed the MSR, so translation is turned on again. Unlike the word, the
    // half word is written byte by byte: 0x11 is in place before the second byte faults.
    gCPU.msr = Msr::DR;
    EXPECT_EQ(ppc_write_effective_half(kBoundary - 1, 0x1122), kAccessFaulted);
    EXPECT_EQ(word(kFrame + 0xffc), 0x11U);
}

TEST_F(Memory, CodeIsReadByTheInstructionTranslation) {
    gCPU.msr = Msr::IR | Msr::DR;
    setWord(kCode, 42);
    std::uint32_t value = 0;
    // An instruction address must be a multiple of four. The instruction BAT covers kCode but no
    // data mapping does, so the same address faults below when it is looked up as data.
    EXPECT_EQ(ppc_read_effective_code(kCode + 2, value), kAccessImpossible);
    EXPECT_EQ(ppc_read_effective_code(kCode, value), kAccessDone);
    EXPECT_EQ(value, 42U);
    std::uint8_t* host = nullptr;
    EXPECT_EQ(ppc_direct_effective_memory_handle(kCode, host), kAccessFaulted);
}

} // namespace
} // namespace vexmir
