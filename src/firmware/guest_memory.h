// The firmware's one way into guest memory. Neighbouring effective pages need not be neighbours in
// RAM, so every string and buffer is translated page by page. A page that is needed and does not lead
// to RAM ends the process.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vexmir {

/// The NUL-terminated string at the effective address `ea`.
std::string prom_ea_string(std::uint32_t ea);
/// A copy of the `len` bytes at `ea`.
std::string prom_ea_read(std::uint32_t ea, std::uint32_t len);
void prom_ea_write(std::uint32_t ea, std::string_view bytes);
/// Stores at most `len` - 1 characters and a NUL, nothing if `len` is 0; returns their count.
std::uint32_t prom_ea_write_string(std::uint32_t ea, std::uint32_t len, std::string_view text);
/// The exit for a guest address that cannot be reached.
[[noreturn]] void prom_ea_unreachable();

/// The host address of one byte, or null if `ea` does not lead to RAM.
std::uint8_t* prom_mem_eaptr(std::uint32_t ea);
/// The host address of one byte, or null if `pa` is not RAM.
std::uint8_t* prom_mem_ptr(std::uint32_t pa);
/// `len` bytes of RAM from the physical address `pa`; empty unless all of them are RAM.
std::span<std::uint8_t> prom_mem_span(std::uint32_t pa, std::uint32_t len);
/// Fills RAM. A range that reaches the end of RAM is fatal.
void prom_mem_set(std::uint32_t pa, int value, std::uint32_t len);

} // namespace vexmir
