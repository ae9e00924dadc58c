// The graphics card: a framebuffer in the mode chosen at start-up, and a host call through which
// the guest's video driver asks about it.
#pragma once

#include "display/display.h"
#include "foundation/endianess.h"
#include "io/address_map.h"

#include <cstdint>

namespace vexmir {

// The framebuffer window is larger than any picture. An access that does not lie wholly in the
// picture reads as 0 and writes nothing.

template <typename T>
T framebuffer_load(std::uint32_t addr) {
    const auto pixels = gDisplay->pixels();
    const std::uint64_t offset = addr - kFramebufferWindow.base;
    return offset + sizeof(T) <= pixels.size() ? load_be<T>(&pixels[offset]) : 0;
}

template <typename T>
void framebuffer_store(std::uint32_t addr, T value) {
    const auto pixels = gDisplay->pixels();
    const std::uint64_t offset = addr - kFramebufferWindow.base;
    if (offset + sizeof(T) <= pixels.size()) [[likely]]
        store_be(&pixels[offset], value);
}

inline void gcard_read_1(std::uint32_t pa, std::uint32_t& v) { v = framebuffer_load<std::uint8_t>(pa); }
inline void gcard_read_2(std::uint32_t pa, std::uint32_t& v) { v = framebuffer_load<std::uint16_t>(pa); }
inline void gcard_read_4(std::uint32_t pa, std::uint32_t& v) { v = framebuffer_load<std::uint32_t>(pa); }
inline void gcard_read_8(std::uint32_t pa, std::uint64_t& v) { v = framebuffer_load<std::uint64_t>(pa); }

inline void gcard_write_1(std::uint32_t pa, std::uint32_t v) { framebuffer_store<std::uint8_t>(pa, v); }
inline void gcard_write_2(std::uint32_t pa, std::uint32_t v) { framebuffer_store<std::uint16_t>(pa, v); }
inline void gcard_write_4(std::uint32_t pa, std::uint32_t v) { framebuffer_store(pa, v); }
inline void gcard_write_8(std::uint32_t pa, std::uint64_t v) { framebuffer_store(pa, v); }

/// Raises the card's line if the driver has switched it on.
void gcard_raise_interrupt();

void gcard_init_config();
/// Puts the card on the PCI bus. The display need not exist yet.
void gcard_init();

} // namespace vexmir
