// The firmware's bookkeeping of guest RAM: a map of the used pages, from which the loaders and the
// client's claims take theirs, and the heap.
#pragma once

#include "cpu/firmware_seam.h"
#include "firmware/prom_heap.h"

#include <cstdint>

namespace vexmir {

inline constexpr std::uint32_t kPromPageSize = 0x1000;

/// Starts with an empty page map, then claims and maps the heap and puts the entry word there.
bool prom_mem_init();
/// Drops the page map: every later page claim fails. The heap stays.
bool prom_mem_done();

/// Marks the page of `pa` as used. Gives a warning and false if it is in use or is no page of RAM.
bool prom_claim_page(std::uint32_t pa);
/// Stops at the first page that cannot be claimed. `len` counts as a signed number.
bool prom_claim_pages(std::uint32_t pa, std::uint32_t len);
/// Claims the lowest free page above the first 32 KiB; 0 when there is none.
std::uint32_t prom_get_free_page();

/// The work of "claim". With `virt` 0: the physical address of an aligned heap block. Otherwise maps
/// pages at `virt`, one to one where those are free, and gives `virt`, or -1 when RAM runs out.
std::uint32_t prom_allocate_mem(std::uint32_t size, std::uint32_t align, std::uint32_t virt);
/// Not supported: gives 0.
std::uint32_t prom_allocate_virt(std::uint32_t size, std::uint32_t align);
/// Not supported: gives false.
bool prom_free_mem(std::uint32_t virt);

} // namespace vexmir
