// The firmware's heap: the top 2 MiB of RAM, which the guest sees at the top of its address space.
// It is handed out first fit, from the top down.
#pragma once

#include <cstdint>

namespace vexmir {

inline constexpr std::uint32_t kPromHeapSize = 0x200000;
/// The effective address of the heap's first byte.
inline constexpr std::uint32_t kPromHeapWindow = 0xffe00000;

// The heap's physical range.
extern std::uint32_t gPromMemStart;
extern std::uint32_t gPromMemEnd;

/// Makes the range one free block.
void prom_heap_init();

/// The physical address of `size` bytes, aligned to 8. Running out is fatal.
std::uint32_t prom_mem_malloc(std::uint32_t size);
void prom_mem_free(std::uint32_t pa);

// Between the two addresses of a byte of the heap.
std::uint32_t prom_mem_phys_to_virt(std::uint32_t pa);
std::uint32_t prom_mem_virt_to_phys(std::uint32_t ea);

} // namespace vexmir
