/*
 * Puts a client program into guest memory and gives the CPU its start state. A `ClientImage` first
 * reserves the effective range of a segment, then backs it page by page with consecutive physical
 * pages and fills them from the file. `start` adds the stack in the same way and sets the
 * registers, so it has to come after the last `load`. Failed checks throw, which abandons the load
 * halfway; nothing here gives back the pages claimed by then.
 */
#include "firmware/boot/client_image.h"

#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "cpu/ppc_state.h"
#include "display/display.h"
#include "firmware/prom_memory.h"

#include <algorithm>

namespace vexmir {
namespace {

constexpr std::uint32_t kStackSize = 20 * kGuestPageSize;
/// Left free above the first stack frame.
constexpr std::uint32_t kStackHeadroom = 0x1020;

// Rounds down: with 4 KiB pages, 0x12345 gives 0x12000.
constexpr std::uint32_t pageOf(std::uint32_t address) { return address & ~kGuestPageMask; }

// Throws a pointer, as `loadOrFail` expects; the handler there deletes it.
void require(bool condition, const char* otherwise) {
    if (!condition)
        throw new MsgException(otherwise);
}

} // namespace

void announce(const char* format, const File& f) {
    String description;
    gDisplay->printf(format, &f.getDesc(description));
}

void readBytes(File& f, FileOffset offset, std::span<std::uint8_t> bytes) {
    // Returns before the seek, so the offset of an empty range is never used.
    if (bytes.empty())
        return;
    f.seek(offset);
    f.readx(bytes.data(), bytes.size());
}

std::uint32_t readWord(File& f, FileOffset offset) {
    constexpr char kWord[] = {FieldInt32, 0};
    return readHeader<std::uint32_t>(f, offset, kWord);
}

std::span<std::uint8_t> guestRam(std::uint32_t pa, std::uint64_t size) {
    if (const std::optional bytes = ppc_physical_span(pa, size))
        return *bytes;
    throw new MsgException("outside RAM");
}

bool prom_claim_map_page(std::uint32_t va, std::uint32_t pa) {
    // The order matters: an address beyond RAM is never claimed, and a page is mapped only after
    // its claim succeeded.
    return pa < gMemorySize && prom_claim_page(pa) && ppc_mmu_page_create(va, pa);
}

void claimOneToOne(std::uint64_t address, std::uint64_t size) {
    // Written as a subtraction because `address + size` could wrap around.
    require(address < gMemorySize && size <= gMemorySize - address, "outside RAM");
    // With 4 KiB pages, 0x20 bytes at 0x1ff0 claim the pages 0x1000 and 0x2000. The test of `size`
    // keeps an empty range in the middle of a page from claiming that page.
    for (std::uint64_t page = pageOf(address); size > 0 && page < address + size; page += kGuestPageSize)
        require(prom_claim_map_page(page, page), "page in use");
}

void startClient(std::uint32_t entry, std::uint32_t stackPointer) {
    gCPU.msr = Msr::FP | Msr::IR | Msr::DR;
    gCPU.pc = entry;
    gCPU.gpr[1] = stackPointer;
    gCPU.gpr[5] = gPromOSIEntry;
}

void ClientImage::setNextPage(std::uint32_t pa) { mNextPage = pageOf(pa); }

bool ClientImage::holds(std::uint32_t va) const { return mPages.contains(pageOf(va)); }

void ClientImage::reserve(std::uint32_t address, std::uint32_t size) {
    // The heap is mapped already, and would hide whatever else were put there.
    require(address <= kPromHeapWindow && size <= kPromHeapWindow - address, "inside the firmware's heap");
    // The segments are sorted and disjoint, so checking the two neighbours is enough. Ends are
    // exclusive: after 0x1000 to 0x1800, a segment may start at 0x1800 but not at 0x17ff.
    const auto above = mSegments.lower_bound(address);
    require((above == mSegments.end() || address + size <= above->first) &&
                (above == mSegments.begin() || std::prev(above)->second <= address),
            "segments overlap");
    mSegments.emplace(address, address + size);
}

std::uint32_t ClientImage::addPage(std::uint32_t va) {
    const std::uint32_t pa = mNextPage;
    require(prom_claim_map_page(va, pa), "page in use");
    mNextPage += kGuestPageSize;
    return mPages[va] = pa;
}

void ClientImage::load(File& f, const Segment& segment) {
    const std::uint32_t size = std::max(segment.memorySize, segment.fileSize);
    if (size == 0)
        return;
    reserve(segment.address, size);

    for (std::uint32_t done = 0; done < size;) {
        // Each round goes up to the end of a page at most. A page that an earlier segment brought
        // in is used again, and only this segment's bytes in it are written.
        const std::uint32_t va = segment.address + done, inPage = va & kGuestPageMask;
        const std::uint32_t page = holds(va) ? mPages.at(pageOf(va)) : addPage(pageOf(va));

        const std::span bytes = guestRam(page + inPage, std::min(size - done, kGuestPageSize - inPage));
        // The inner minimum stops the subtraction from wrapping once `done` is past the file's
        // bytes. With 0x900 of them from a page start, the first page takes 0x900 and zeros, later
        // ones only zeros.
        const std::size_t fromFile =
            std::min<std::size_t>(bytes.size(), segment.fileSize - std::min(done, segment.fileSize));
        readBytes(f, segment.fileOffset + done, bytes.first(fromFile));
        std::ranges::fill(bytes.subspan(fromFile), 0);
        done += bytes.size();
    }
}

void ClientImage::start(std::uint32_t entry, std::uint32_t address) {
    require(address <= kPromHeapWindow, "inside the firmware's heap");
    // Rounds up: 0x12345 gives 0x13000, and 0x13000 stays. The check above keeps the addition from
    // wrapping.
    const std::uint32_t stack = pageOf(address + kGuestPageMask);
    reserve(stack, kStackSize);
    for (std::uint32_t va = stack; va < stack + kStackSize; va += kGuestPageSize)
        addPage(va);

    // For a stack at 0x13000 and 4 KiB pages this is 0x13000 + 0x14000 - 0x1020 = 0x25fe0.
    startClient(entry, stack + kStackSize - kStackHeadroom);
    gCPU.gpr[2] = gCPU.gpr[3] = gCPU.gpr[4] = 0;
}

} // namespace vexmir
