// The accessors of ppc_memory.h by type, for the processor's own use.
#pragma once

#include "cpu/device_seam.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "foundation/endianess.h"

#include <concepts>

namespace vexmir {

template <std::unsigned_integral T>
constexpr bool crosses_page(std::uint32_t address) {
    return (address & kGuestPageMask) > kGuestPageSize - sizeof(T);
}

template <std::unsigned_integral T>
AccessResult read_device(std::uint32_t pa, T& value) {
    if constexpr (sizeof(T) == 8) {
        return io_mem_read64(pa, value);
    } else {
        std::uint32_t word = 0;
        const AccessResult result = io_mem_read(pa, word, sizeof(T));
        if (result == kAccessDone)
            value = static_cast<T>(word);
        return result;
    }
}

template <std::unsigned_integral T>
AccessResult write_device(std::uint32_t pa, T value) {
    if constexpr (sizeof(T) == 8)
        return io_mem_write64(pa, value);
    else
        return io_mem_write(pa, value, sizeof(T));
}

// Only an access's first byte is tested against the size of RAM: there is spare room behind it.

template <std::unsigned_integral T>
AccessResult read_physical(std::uint32_t pa, T& value) {
    if (pa >= gMemorySize) [[unlikely]]
        return read_device(pa, value);
    value = load_be<T>(gMemory + pa);
    return kAccessDone;
}

template <std::unsigned_integral T>
AccessResult write_physical(std::uint32_t pa, T value) {
    if (pa >= gMemorySize) [[unlikely]]
        return write_device(pa, value);
    store_be(gMemory + pa, value);
    return kAccessDone;
}

// Defined, for the four widths, in ppc_memory.cpp.
template <std::unsigned_integral T>
AccessResult read_effective(std::uint32_t ea, T& value);
template <std::unsigned_integral T>
AccessResult write_effective(std::uint32_t ea, T value);

} // namespace vexmir
