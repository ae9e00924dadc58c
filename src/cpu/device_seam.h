// What the processor asks of the devices. The io module defines these functions.
#pragma once

#include "cpu/access_result.h"

#include <cstdint>

namespace vexmir {

inline constexpr std::uint32_t kFramebufferWindowBase = 0x84000000;
inline constexpr std::uint32_t kFramebufferWindowSize = 0x01000000;

constexpr bool in_framebuffer_window(std::uint32_t pa) {
    return pa - kFramebufferWindowBase < kFramebufferWindowSize;
}

// The physical address map above RAM. `size` is 1, 2 or 4; a written value is zero-extended, and the
// processor truncates what is read. An address that nobody claims takes a machine check and gives
// kAccessFaulted; in an eight-byte access it ends the process.
AccessResult io_mem_read(std::uint32_t pa, std::uint32_t& value, int size);
AccessResult io_mem_write(std::uint32_t pa, std::uint32_t value, int size);
AccessResult io_mem_read64(std::uint32_t pa, std::uint64_t& value);
AccessResult io_mem_write64(std::uint32_t pa, std::uint64_t value);

/// Polled every 0x40000 instructions: whether an external interrupt is to be raised.
bool pic_check_interrupt();

/// Lets the window act between polls, on being closed for instance. The guest's input keeps waiting.
void io_attend_window();

/// The video driver's host call, with its arguments and results in the guest's registers.
void gcard_osi();

} // namespace vexmir
