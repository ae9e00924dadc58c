// Blocks tile the heap between two guards. Each begins with a header that gives its size and links it
// to the block below; the bottom guard links to the top one. The headers lie in guest RAM, where the
// client can overwrite them, so every step from one block to another is checked.
#include "firmware/prom_heap.h"

#include "firmware/guest_memory.h"
#include "firmware/prom_log.h"

namespace vexmir {

std::uint32_t gPromMemStart;
std::uint32_t gPromMemEnd;

namespace {

/// In host byte order.
struct BlockHeader {
    static constexpr std::uint32_t Free = 0x80000000, Guard = 1;

    std::uint32_t link;
    std::uint32_t sizeAndFlags;

    /// With the header.
    std::uint32_t size() const { return sizeAndFlags & ~(Free | Guard); }
    bool isFree() const { return sizeAndFlags & Free; }
    bool isGuard() const { return sizeAndFlags & Guard; }
};

/// Also the unit of every block's address and size.
constexpr std::uint32_t kHeaderSize = sizeof(BlockHeader);

// The block at which the next search begins, for the host and as a physical address.
BlockHeader* gPromMemFreeBlock;
std::uint32_t gPromMemFreeBlockp;
/// The top guard.
BlockHeader* gPromMemLastBlock;

std::uint32_t topGuard() { return gPromMemEnd - kHeaderSize; }

[[noreturn]] void damaged(std::uint32_t block) { kPromLog.fatal("heap is damaged at %08x!\n", block); }
[[noreturn]] void exhausted() { kPromLog.fatal("out of memory!\n"); }

BlockHeader& header(std::uint32_t block) {
    if (block < gPromMemStart || block > topGuard() || block % kHeaderSize != 0)
        damaged(block);
    return *reinterpret_cast<BlockHeader*>(prom_mem_ptr(block));
}

/// Always a higher address.
std::uint32_t blockAbove(std::uint32_t block) {
    const std::uint32_t size = header(block).size();
    if (size == 0 || size > topGuard() - block || header(block + size).link != block)
        damaged(block);
    return block + size;
}

/// Always a lower address, so that a walk ends.
std::uint32_t blockBelow(std::uint32_t block) {
    const std::uint32_t below = header(block).link;
    if (below < gPromMemStart || below >= block || blockAbove(below) != block)
        damaged(block);
    return below;
}

/// Makes one block of everything from `block` up to the block `end`.
void makeBlock(std::uint32_t block, std::uint32_t end, std::uint32_t flags) {
    header(block).sizeAndFlags = (end - block) | flags;
    header(end).link = block;
}

void setCurrentBlock(std::uint32_t block) {
    gPromMemFreeBlock = &header(block);
    gPromMemFreeBlockp = block;
}

/// Moves down to the next free block. One request may start over from the top once.
void findNextFreeBlock(bool& wrapped) {
    std::uint32_t block = gPromMemFreeBlockp;
    do {
        block = blockBelow(block);
        while (block == gPromMemStart) {
            if (wrapped)
                exhausted();
            wrapped = true;
            block = blockBelow(topGuard());
        }
    } while (!header(block).isFree());
    setCurrentBlock(block);
}

} // namespace

void prom_heap_init() {
    const std::uint32_t space = gPromMemStart + kHeaderSize;
    gPromMemLastBlock = &header(topGuard());
    *gPromMemLastBlock = {space, kHeaderSize | BlockHeader::Guard};
    header(space) = {gPromMemStart, (topGuard() - space) | BlockHeader::Free};
    header(gPromMemStart) = {topGuard(), kHeaderSize | BlockHeader::Guard};
    setCurrentBlock(space);
}

std::uint32_t prom_mem_malloc(std::uint32_t size) {
    if (size == 0)
        kPromLog.fatal("zero byte allocation!\n");
    if (size > kPromHeapSize)
        exhausted();
    const std::uint32_t need = (size + kHeaderSize - 1) / kHeaderSize * kHeaderSize + kHeaderSize;

    bool wrapped = false;
    while (!gPromMemFreeBlock->isFree() || gPromMemFreeBlock->size() < need)
        findNextFreeBlock(wrapped);

    const std::uint32_t space = gPromMemFreeBlockp;
    const std::uint32_t end = blockAbove(space);
    const std::uint32_t block = end - need;
    makeBlock(block, end, 0);
    if (block == space)
        findNextFreeBlock(wrapped);
    else
        makeBlock(space, block, BlockHeader::Free);
    return block + kHeaderSize;
}

void prom_mem_free(std::uint32_t pa) {
    std::uint32_t block = pa - kHeaderSize;
    if (header(block).isFree())
        kPromLog.fatal("attempt to free unused block!\n");
    if (header(block).isGuard())
        kPromLog.fatal("attempt to free guard block!\n");
    header(block).sizeAndFlags |= BlockHeader::Free;

    std::uint32_t end = blockAbove(block);
    if (header(end).isFree())
        end = blockAbove(end);
    if (header(blockBelow(block)).isFree())
        block = blockBelow(block);
    makeBlock(block, end, BlockHeader::Free);
    setCurrentBlock(block);
}

std::uint32_t prom_mem_phys_to_virt(std::uint32_t pa) { return pa - gPromMemStart + kPromHeapWindow; }

std::uint32_t prom_mem_virt_to_phys(std::uint32_t ea) { return ea - kPromHeapWindow + gPromMemStart; }

} // namespace vexmir
