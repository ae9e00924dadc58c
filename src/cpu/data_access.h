// How an instruction reads and writes memory. The usual case, one page that translates without
// side effects and lies in RAM, is inline; the rest goes to the general accessors.
//
// What the instruction does once the access has succeeded is passed in as `then`. That leaves the
// handler nothing to do after a call, so its inline path needs no stack frame.
#pragma once

#include "cpu/memory_access.h"
#include "cpu/translation.h"

namespace vexmir {

template <typename T, auto Read, typename Then>
[[gnu::noinline]] bool read_out_of_line(std::uint32_t address, Then then) {
    T value{};
    if (Read(address, value) != kAccessDone)
        return false;
    then(value);
    return true;
}

template <auto Write, typename T, typename Then>
[[gnu::noinline]] bool write_out_of_line(std::uint32_t address, T value, Then then) {
    if (Write(address, value) != kAccessDone)
        return false;
    then();
    return true;
}

/// Calls `then(value)` and gives true if the read succeeds.
template <std::unsigned_integral T, typename Then>
[[gnu::always_inline]] inline bool read_data(std::uint32_t ea, Then then) {
    std::uint32_t pa;
    if (crosses_page<T>(ea) || !translate_quickly<false>(ea, pa)) [[unlikely]]
        return read_out_of_line<T, read_effective<T>>(ea, then);
    if (pa >= gMemorySize) [[unlikely]]
        return read_out_of_line<T, read_device<T>>(pa, then);
    then(load_be<T>(gMemory + pa));
    return true;
}

/// Calls `then()` and gives true if the write succeeds.
template <std::unsigned_integral T, typename Then>
[[gnu::always_inline]] inline bool write_data(std::uint32_t ea, T value, Then then) {
    std::uint32_t pa;
    if (crosses_page<T>(ea) || !translate_quickly<true>(ea, pa)) [[unlikely]]
        return write_out_of_line<write_effective<T>>(ea, value, then);
    if (pa >= gMemorySize) [[unlikely]]
        return write_out_of_line<write_device<T>>(pa, value, then);
    store_be(gMemory + pa, value);
    then();
    return true;
}

template <std::unsigned_integral T>
[[gnu::always_inline]] inline bool write_data(std::uint32_t ea, T value) {
    return write_data(ea, value, [] {});
}

} // namespace vexmir
