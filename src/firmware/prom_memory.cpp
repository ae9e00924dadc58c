/*
 * Keeps track of which pages of RAM are taken and gives out memory from them. prom_mem_init
 * reserves the top of RAM for the heap, maps it into the guest and places the firmware's entry
 * instruction there; it must run before the other functions can give out anything.
 * prom_allocate_mem then serves a request without an address from the heap, and one with an
 * address page by page through the map. Bits are only ever set between two calls of prom_mem_init
 * or prom_mem_done.
 */
#include "firmware/prom_memory.h"

#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "firmware/prom_args.h"
#include "firmware/prom_log.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace vexmir {

std::uint32_t gPromOSIEntry;

namespace {

constexpr std::uint32_t kBytesPerMapByte = 8 * kPromPageSize;

/// One bit a page, the lowest first. Empty while there is no page map.
std::vector<std::uint8_t> gPhysMemoryUsed;
/// The byte of the map at which the search for a free page resumes.
std::uint32_t gPhysMemoryLastpage;

// Does no range check, so inPageMap must hold first. With pages of 0x1000 bytes, address 0x13000
// is page 19: byte 2, bit 3, mask 0x08.
std::uint8_t& mapByte(std::uint32_t pa) { return gPhysMemoryUsed[pa / kBytesPerMapByte]; }
std::uint8_t mapBit(std::uint32_t pa) { return 1 << (pa / kPromPageSize % 8); }

// The limit is gPromMemEnd rather than the size of RAM, which keeps a partial last page out of
// use.
bool inPageMap(std::uint32_t pa) { return !gPhysMemoryUsed.empty() && pa < gPromMemEnd; }
bool isFree(std::uint32_t pa) { return inPageMap(pa) && !(mapByte(pa) & mapBit(pa)); }

// Asks for `align` - 1 bytes more, so that rounding up stays inside the block. For 0x100 bytes
// aligned to 0x1000 it requests 0x10ff; a block at 0x7f02008 then yields 0x7f03000. An `align` of
// 0 counts as 1.
std::uint32_t allocateFromHeap(std::uint32_t size, std::uint32_t align) {
    const std::uint64_t unit = std::max(align, 1u);
    // What is too large for the heap must stay too large, not wrap around.
    const std::uint32_t pa = prom_mem_malloc(std::min<std::uint64_t>(size + unit - 1, kPromHeapSize));
    return (pa + unit - 1) / unit * unit;
}

std::uint32_t allocatePagesAt(std::uint32_t virt, std::uint32_t size) {
    for (std::uint64_t offset = 0; offset < size; offset += kPromPageSize) {
        const std::uint32_t ea = virt + offset;
        std::uint32_t pa = ea;
        // Prefers the page whose physical address equals the effective one, and takes any free
        // page otherwise. Asking isFree first avoids the warning that prom_claim_page gives for a
        // page in use.
        if (isFree(pa)) {
            prom_claim_page(pa);
        } else {
            pa = prom_get_free_page();
            if (pa == 0)
                return kPromFailure;
        }
        ppc_mmu_page_create(ea, pa);
    }
    return virt;
}

} // namespace

bool prom_mem_init() {
    gPhysMemoryUsed.assign(gMemorySize / kBytesPerMapByte + 1, 0);
    // The search skips the first eight pages, so prom_get_free_page never returns page 0 and can
    // use 0 for failure.
    gPhysMemoryLastpage = 1;

    // Part of a page at the end of RAM is left alone: the heap's window maps whole pages.
    gPromMemEnd = gMemorySize / kPromPageSize * kPromPageSize;
    gPromMemStart = gPromMemEnd - kPromHeapSize;
    // Claiming keeps these pages from being given out singly. Both ends of the heap must be set by
    // now, as inPageMap and prom_mem_phys_to_virt use them.
    for (std::uint32_t pa = gPromMemStart; pa < gPromMemEnd; pa += kPromPageSize) {
        prom_claim_page(pa);
        ppc_mmu_page_create(prom_mem_phys_to_virt(pa), pa);
    }
    prom_heap_init();

    const std::uint32_t entry = prom_mem_malloc(sizeof kFirmwareCallOpcode);
    ppc_write_physical_word(entry, kFirmwareCallOpcode);
    // As the first block, cut from the top just below the 8-byte guard, the entry lands at
    // effective address 0xfffffff0.
    gPromOSIEntry = prom_mem_phys_to_virt(entry);
    return true;
}

bool prom_mem_done() {
    gPhysMemoryUsed.clear();
    return true;
}

bool prom_claim_page(std::uint32_t pa) {
    if (!isFree(pa)) {
        kPromLog.warning(inPageMap(pa) ? "%08x in use!\n" : "%08x is not available!\n", pa);
        return false;
    }
    mapByte(pa) |= mapBit(pa);
    return true;
}

bool prom_claim_pages(std::uint32_t pa, std::uint32_t len) {
    // A length is rounded up to whole pages, and 0 claims nothing and succeeds.
    for (auto left = static_cast<std::int32_t>(len); left > 0; left -= std::int32_t{kPromPageSize}) {
        if (!prom_claim_page(pa))
            return false;
        pa += kPromPageSize;
    }
    return true;
}

std::uint32_t prom_get_free_page() {
    for (std::uint32_t i = gPhysMemoryLastpage; i < gPhysMemoryUsed.size(); ++i) {
        if (gPhysMemoryUsed[i] == 0xff)
            continue;
        // The count of low one bits is the index of the lowest free page: 0x07 in byte 2 gives
        // page 2 * 8 + 3 = 19.
        const std::uint32_t pa = i * kBytesPerMapByte + std::countr_one(gPhysMemoryUsed[i]) * kPromPageSize;
        if (!inPageMap(pa))
            break;
        prom_claim_page(pa);
        // Stays on this byte, which may have more free pages. Bytes passed over are full and no
        // bit is cleared, so the search need not go back.
        gPhysMemoryLastpage = i;
        return pa;
    }
    return 0;
}

// Address 0 means that the caller leaves the choice open, so page 0 cannot be requested here.
std::uint32_t prom_allocate_mem(std::uint32_t size, std::uint32_t align, std::uint32_t virt) {
    return virt == 0 ? allocateFromHeap(size, align) : allocatePagesAt(virt, size);
}

std::uint32_t prom_allocate_virt(std::uint32_t /*size*/, std::uint32_t /*align*/) { return 0; }

bool prom_free_mem(std::uint32_t /*virt*/) { return false; }

} // namespace vexmir
