// What the debugger shows of memory and of the floating-point registers. Addresses are effective
// ones. Looking changes nothing in the machine: what cannot be read that way is reported instead.
#pragma once

#include <concepts>
#include <cstdint>

namespace vexmir {

/// Translates as for a data read, but raises no guest exception. `verbose` reports a failure.
bool translate_ea(std::uint32_t ea, std::uint32_t& pa, bool verbose);

void show_translation(std::uint32_t ea);
template <std::unsigned_integral T>
void show_value(std::uint32_t ea);
/// Up to the first NUL or the end of RAM.
void show_string(std::uint32_t ea);
/// 256 bytes, in hexadecimal and as characters.
void show_memory(std::uint32_t ea);

void show_instruction(std::uint32_t address, std::uint32_t word);
void show_listing(std::uint32_t ea, std::uint32_t count);

void dump_fprs();

} // namespace vexmir
