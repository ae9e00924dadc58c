/*
 * Checks the firmware's three ways of handling memory: claiming physical pages, allocating from a
 * heap at the top of RAM, and reaching client memory through the page table. Page claims and the
 * heap share RAM, so the heap's pages can't be claimed. The expected heap addresses follow from
 * its layout: sizes are rounded up to 8, an 8-byte header lies below each block, and the top 24
 * bytes are never handed out. Tests that use up or resize RAM power on again before they go on.
 */
#include "firmware/firmware_test.h"
#include "firmware/guest_memory.h"

#include <map>
#include <random>

#include <cstring>

namespace vexmir {
namespace {

using PageMap = FirmwareTest;
using Heap = FirmwareTest;
using GuestMemory = FirmwareTest;

TEST_F(PageMap, APageIsClaimedOnce) {
    EXPECT_TRUE(prom_claim_page(0x102345));
    // Both addresses lie in page 0x102000; the warning shows the address as it was passed.
    EXPECT_EQ(logOf([] { EXPECT_FALSE(prom_claim_page(0x102fff)); }),
              "[IO/PROM] <Warning> 00102fff in use!\n");

    // The claim takes 0x100000 and 0x101000, then stops at the used 0x102000 and leaves 0x103000
    // free.
    EXPECT_FALSE(prom_claim_pages(0x100000, 0x4000));
    EXPECT_FALSE(prom_claim_page(0x101000)) << "the pages before the used one stay claimed";
    EXPECT_TRUE(prom_claim_page(0x103000));
    EXPECT_TRUE(prom_claim_pages(0x102000, 0x80000000)) << "a negative length claims nothing";

    // The heap's first byte, the last byte of RAM, the first address beyond it and the last page
    // of the address space.
    for (const std::uint32_t pa : {kRamSize - kPromHeapSize, kRamSize - 1, kRamSize, 0xfffff000})
        EXPECT_FALSE(prom_claim_page(pa)) << std::hex << pa;
}

TEST_F(PageMap, ClaimMapsOneToOneWhereItCanAndElsewhereWhereItMust) {
    prom_claim_page(0x101000);
    // 0x2001 bytes span three pages. The middle one is in use, so it is backed by 0x8000, the
    // first page that is handed out freely, and this happens without a warning.
    EXPECT_EQ(logOf([] { EXPECT_EQ(ask("claim", {0x100000, 0x2001, 0}), 0x100000); }), "");
    EXPECT_EQ(ask("claim", {0x70000000, 1, 0}), 0x70000000);

    EXPECT_EQ(physical(0x100000), 0x100000);
    EXPECT_EQ(physical(0x101000), 0x8000);
    EXPECT_EQ(physical(0x102000), 0x102000);
    EXPECT_EQ(physical(0x103000), kPromFailure);
    EXPECT_EQ(physical(0x70000000), 0x9000);
}

TEST_F(PageMap, ClaimFailsWhenRamRunsOutAndAfterQuiesce) {
    // The request needs more pages than RAM has, and the failed claim keeps those it took, so no
    // free page is left.
    EXPECT_EQ(ask("claim", {0x70000000, 0xffffffff, 0}), kPromFailure);
    EXPECT_EQ(prom_get_free_page(), 0);
    EXPECT_TRUE(prom_claim_page(0x7000)) << "the first 32 KiB are never handed out";

    powerOn();
    call("quiesce", {}, 0);
    EXPECT_EQ(ask("claim", {0x100000, 1, 0}), kPromFailure);
    EXPECT_FALSE(prom_claim_page(0x100000));
    EXPECT_EQ(ask("claim", {0, 1, 1}), kRamSize - 32) << "the heap stays";
}

TEST_F(Heap, TheEntryWordIsAtTheTopWhateverTheSizeOfRam) {
    for (const std::uint32_t size : {kRamSize, 2 * kRamSize, kRamSize + 0x3000, kRamSize + 0x1234}) {
        powerOn("", gGraphicModes[0], size);
        EXPECT_EQ(gPromOSIEntry, 0xfffffff0);
        EXPECT_EQ(peekWords(gPromOSIEntry, 1), Words{0x00345678});
        // The heap is placed below the last whole page: with 0x1234 extra bytes the size counts as
        // 0x4001000, and the mapping at 0xffe00000 starts at 0x3e01000.
        EXPECT_EQ(physical(0xffe00000), (size & ~0xfff) - 0x200000);
        EXPECT_EQ(prom_mem_virt_to_phys(gPromOSIEntry), physical(gPromOSIEntry));
    }
}

TEST_F(Heap, BlocksComeFromTheTopDownAndAFreedOneIsFoundAgain) {
    // One byte takes 8, and 24 + 8 = 32. Nine bytes take 16 with the header above them, so 32 + 8
    // + 16 = 56; the next 8 give 56 + 8 + 8 = 72.
    EXPECT_EQ(prom_mem_malloc(1), kRamSize - 32);
    const std::uint32_t hole = prom_mem_malloc(9);
    EXPECT_EQ(hole, kRamSize - 56);
    EXPECT_EQ(prom_mem_malloc(8), kRamSize - 72);

    prom_mem_free(hole);
    // 17 rounds up to 24, and 72 + 8 + 24 = 104.
    EXPECT_EQ(prom_mem_malloc(17), kRamSize - 104) << "too large for the hole";
    prom_mem_malloc(kPromHeapSize - 136); // leaves a header and nothing more
    EXPECT_EQ(prom_mem_malloc(16), hole) << "the search starts over from the top";
}

TEST_F(Heap, BlocksNeverOverlapAndAllSpaceComesBack) {
    // The fixed seed repeats the same sequence of sizes and releases on every run.
    std::mt19937 random(1);
    std::map<std::uint32_t, std::string> blocks;
    const auto release = [&](auto block) {
        const auto& [pa, content] = *block;
        ASSERT_EQ(prom_ea_read(prom_mem_phys_to_virt(pa), content.size()), content);
        prom_mem_free(pa);
        // `pa` and `content` refer into this map entry, so it must be erased last.
        blocks.erase(block);
    };
    for (int round = 0; round < 5000; ++round) {
        const std::string content(1 + random() % 2000, static_cast<char>(round));
        const std::uint32_t pa = prom_mem_malloc(content.size());
        prom_ea_write(prom_mem_phys_to_virt(pa), content);
        blocks[pa] = content;
        if (blocks.size() > 200)
            release(std::next(blocks.begin(), random() % blocks.size()));
    }
    while (!blocks.empty())
        release(blocks.begin());
    // This succeeds only if the freed blocks have merged into one. The 48 bytes are the 24 at the
    // top, the block's own header, the header of an empty rest and the guard at the bottom.
    EXPECT_EQ(prom_mem_malloc(kPromHeapSize - 48), gPromMemStart + 24);
}

TEST_F(Heap, ClaimAtAddressZeroGivesAnAlignedBlockOfTheFullSize) {
    std::uint32_t previous = kRamSize - 24;
    for (const std::uint32_t align : {0, 1, 8, 24, 0x1000, 0x10000}) {
        const std::uint32_t pa = ask("claim", {0, 97, align});
        EXPECT_EQ(pa % std::max(align, 1u), 0) << align;
        // Each block must end at or below the start of the one before, which shows that all 97
        // bytes are there. The first limit is the heap's usable top.
        EXPECT_LE(pa + 97, previous) << align;
        EXPECT_GE(pa, gPromMemStart) << align;
        previous = pa;
    }
}

TEST_F(Heap, ImpossibleRequestsAreFatal) {
    EXPECT_FATAL(prom_mem_malloc(0), "zero byte allocation!");
    // Rounding 0xfffffffc up to a multiple of 8 wraps to 0, and so must not pass as a small
    // request. In the next line size plus alignment wraps.
    EXPECT_FATAL(prom_mem_malloc(0xfffffffc), "out of memory!");
    EXPECT_FATAL(ask("claim", {0, 0xfffffff0, 0x20}), "out of memory!");
    // Here 24 bytes at the top, one header and the guard add up to 40, which leaves no room for
    // the header of a free rest.
    EXPECT_FATAL(prom_mem_malloc(kPromHeapSize - 40), "out of memory!"); // it fits, but nothing is left

    const std::uint32_t block = prom_mem_malloc(1);
    prom_mem_free(block);
    EXPECT_FATAL(prom_mem_free(block), "attempt to free unused block!");
    EXPECT_FATAL(prom_mem_free(gPromMemStart + 8), "attempt to free guard block!");
}

TEST_F(Heap, HeadersThatTheClientOverwroteAreNotFollowed) {
    // `space` is the header of the lowest block, just above the guard. A header is a link followed
    // by a size, whose top bit marks the block as free.
    const std::uint32_t space = gPromMemStart + 8, free = 0x80000000;
    const std::array<std::uint32_t, 2> headers[] = {
        {0x90000000, free | 8},         // a link out of RAM
        {0x1000, free | 8},             // a link out of the heap
        {space, free | 8},              // a link to itself
        {space - 4, free | 8},          // a link into a header
        {space - 8, free | 0x7ffffff8}, // a size beyond the heap
        {space - 8, free | 0x1000},     // a size that ends where no block begins
    };
    // A free block of 8 bytes is too small for 100, so the search has to go on through the header
    // and meets the damage.
    for (const auto& header : headers) {
        std::memcpy(prom_mem_ptr(space), header.data(), sizeof header);
        EXPECT_FATAL(prom_mem_malloc(100), "heap is damaged at") << std::hex << header[0] << " " << header[1];
    }
}

TEST_F(GuestMemory, EveryPageThatIsNeededMustLeadToRam) {
    ppc_mmu_page_create(kUnmapped, 0x84000000);
    // The text fills the window's last four bytes without a NUL, so looking for its end, or
    // reading a fifth byte, runs into an unmapped page.
    poke(kWindowEnd - 4, "abcd");
    EXPECT_EQ(prom_ea_read(kWindowEnd - 4, 4), "abcd");

    EXPECT_FATAL(prom_ea_string(kWindowEnd - 4), "\\[IO/PROM\\] <Error> nciht gut\n");
    EXPECT_FATAL(prom_ea_read(kWindowEnd - 4, 5), "nciht gut");
    // The four characters fit, but the NUL does not.
    EXPECT_FATAL(prom_ea_write_string(kWindowEnd - 4, 100, "abcd"), "nciht gut");
    // This page is mapped, but to an address outside RAM.
    EXPECT_FATAL(prom_ea_write(kUnmapped, "a"), "nciht gut");
    EXPECT_FATAL(prom_mem_set(kRamSize - 4, 0, 4), "in mem_set");
    // 0x1000 + 0xfffff000 wraps to 0, which a check of the sum alone would accept.
    EXPECT_FATAL(prom_mem_set(0x1000, 0, 0xfffff000), "in mem_set");

    // Only two bytes of the last page are RAM, so the limit falls inside a page that is mapped
    // whole.
    powerOn("", gGraphicModes[0], kRamSize + 2);
    ppc_mmu_page_create(kUnmapped, kRamSize);
    prom_ea_write(kUnmapped, "ab");
    EXPECT_FATAL(prom_ea_write(kUnmapped, "abc"), "nciht gut");
}

TEST_F(GuestMemory, ATextLongerThanRamIsNotCopied) {
    prom_mem_set(0x100000, 'x', kGuestPageSize);
    // One page full of 'x' appears at more consecutive addresses than RAM has bytes, which makes a
    // text without an end in that range.
    for (std::uint32_t offset = 0; offset <= kRamSize + kGuestPageSize; offset += kGuestPageSize)
        ASSERT_TRUE(ppc_mmu_page_create(kUnmapped + offset, 0x100000));
    // With this NUL an unlimited copy would finish normally, so the fatal error below can only
    // come from the limit on length.
    ppc_mmu_page_create(kUnmapped + kRamSize + 2 * kGuestPageSize, 0); // a NUL, in the end

    EXPECT_FATAL(prom_ea_string(kUnmapped), "nciht gut");
    EXPECT_FATAL(prom_ea_read(kUnmapped, kRamSize + 1), "nciht gut");
}

} // namespace
} // namespace vexmir
