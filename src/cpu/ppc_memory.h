// Guest RAM and the ways into guest memory. Values are host integers; memory is big-endian.
// A read that does not give kAccessDone leaves its destination alone.
#pragma once

#include "cpu/access_result.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vexmir {

extern std::uint8_t* gMemory;
extern std::uint32_t gMemorySize;

/// Replaces guest RAM with `size` zero bytes, which cost the host nothing until they are touched.
bool ppc_init_physical_memory(std::uint32_t size);

/// The `size` bytes of RAM from `pa` on, or nothing unless they all lie in RAM. Bulk transfers
/// (DMA, loaders, firmware buffers) get at guest memory through this.
std::optional<std::span<std::uint8_t>> ppc_physical_span(std::uint32_t pa, std::uint64_t size);

// Physical addresses above RAM go to the devices.
AccessResult ppc_read_physical_byte(std::uint32_t pa, std::uint8_t& value);
AccessResult ppc_read_physical_half(std::uint32_t pa, std::uint16_t& value);
AccessResult ppc_read_physical_word(std::uint32_t pa, std::uint32_t& value);
AccessResult ppc_read_physical_dword(std::uint32_t pa, std::uint64_t& value);
AccessResult ppc_write_physical_byte(std::uint32_t pa, std::uint8_t value);
AccessResult ppc_write_physical_half(std::uint32_t pa, std::uint16_t value);
AccessResult ppc_write_physical_word(std::uint32_t pa, std::uint32_t value);
AccessResult ppc_write_physical_dword(std::uint32_t pa, std::uint64_t value);

// Effective addresses are translated first, and an access may cross a page boundary.
AccessResult ppc_read_effective_byte(std::uint32_t ea, std::uint8_t& value);
AccessResult ppc_read_effective_half(std::uint32_t ea, std::uint16_t& value);
AccessResult ppc_read_effective_word(std::uint32_t ea, std::uint32_t& value);
AccessResult ppc_read_effective_dword(std::uint32_t ea, std::uint64_t& value);
AccessResult ppc_write_effective_byte(std::uint32_t ea, std::uint8_t value);
AccessResult ppc_write_effective_half(std::uint32_t ea, std::uint16_t value);
AccessResult ppc_write_effective_word(std::uint32_t ea, std::uint32_t value);
AccessResult ppc_write_effective_dword(std::uint32_t ea, std::uint64_t value);

/// Reads an aligned word, translated as an instruction fetch.
AccessResult ppc_read_effective_code(std::uint32_t ea, std::uint32_t& value);

// Host pointers into RAM, good up to the end of their page; kAccessImpossible outside RAM.
AccessResult ppc_direct_physical_memory_handle(std::uint32_t pa, std::uint8_t*& host);
/// Translated as a data read.
AccessResult ppc_direct_effective_memory_handle(std::uint32_t ea, std::uint8_t*& host);
/// Translated as an instruction fetch.
AccessResult ppc_direct_effective_memory_handle_code(std::uint32_t ea, std::uint8_t*& host);

} // namespace vexmir
