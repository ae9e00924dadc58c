// How an instruction reads and writes memory, in three steps of growing cost:
//
//  1. inline, an access within one page that the page table maps with nothing left to update;
//  2. out of line, the same in real mode and in segments that hold a BAT;
//  3. the general accessors, for faults, page crossings and a page's first use.
//
// What the instruction does once the access has succeeded is passed in as `then`. That leaves the
// handler nothing to do after a call, so its inline path needs no stack frame.
#pragma once

#include "cpu/memory_access.h"
#include "cpu/translation.h"

namespace vexmir {
namespace data_access {

// A Transfer is a Read or a Write.

template <typename T, typename Then>
struct Read {
    using Value = T;
    static constexpr bool kWrite = false;

    void inRam(const std::uint8_t* host) const { then(load_be<T>(host)); }
    bool atDevice(std::uint32_t pa) const { return through<read_device<T>>(pa); }
    bool anywhere(std::uint32_t ea) const { return through<read_effective<T>>(ea); }

    template <auto Accessor>
    bool through(std::uint32_t address) const {
        T value{};
        if (Accessor(address, value) != kAccessDone)
            return false;
        then(value);
        return true;
    }

    Then then;
};

template <typename T, typename Then>
struct Write {
    using Value = T;
    static constexpr bool kWrite = true;

    void inRam(std::uint8_t* host) const {
        store_be(host, value);
        then();
    }

    bool atDevice(std::uint32_t pa) const { return through<write_device<T>>(pa); }
    bool anywhere(std::uint32_t ea) const { return through<write_effective<T>>(ea); }

    template <auto Accessor>
    bool through(std::uint32_t address) const {
        if (Accessor(address, value) != kAccessDone)
            return false;
        then();
        return true;
    }

    T value;
    Then then;
};

template <typename Transfer>
[[gnu::noinline]] bool at_device(std::uint32_t pa, Transfer transfer) {
    return transfer.atDevice(pa);
}

template <typename Transfer>
[[gnu::always_inline]] inline bool at_physical(std::uint32_t pa, Transfer transfer) {
    if (pa >= gMemorySize) [[unlikely]]
        return at_device(pa, transfer);
    transfer.inRam(gMemory + pa);
    return true;
}

template <typename Transfer>
[[gnu::noinline]] bool in_general(std::uint32_t ea, Transfer transfer) {
    decode_segment(segment_of(ea));
    return transfer.anywhere(ea);
}

template <typename Transfer>
[[gnu::always_inline]] inline bool by_page_table(std::uint32_t ea, Transfer transfer) {
    std::uint32_t pa;
    if (!translate_page_quickly<Transfer::kWrite>(ea, pa)) [[unlikely]]
        return in_general(ea, transfer);
    return at_physical(pa, transfer);
}

template <typename Transfer>
[[gnu::noinline]] bool by_any_mapping(std::uint32_t ea, Transfer transfer) {
    std::uint32_t pa = ea;
    if (!(gCPU.msr & Msr::DR) || translate_block(gCPU.dbatu, gCPU.dbatl, gCPU.dbat_ea_mask, ea, pa))
        return at_physical(pa, transfer);
    return by_page_table(ea, transfer);
}

template <typename Transfer>
[[gnu::always_inline]] inline bool perform(std::uint32_t ea, Transfer transfer) {
    if (crosses_page<typename Transfer::Value>(ea)) [[unlikely]]
        return in_general(ea, transfer);
    if (!gCPU.decoded.pages_only[segment_of(ea)]) [[unlikely]]
        return by_any_mapping(ea, transfer);
    return by_page_table(ea, transfer);
}

} // namespace data_access

/// Calls `then(value)` and gives true if the read succeeds.
template <std::unsigned_integral T, typename Then>
[[gnu::always_inline]] inline bool read_data(std::uint32_t ea, Then then) {
    return data_access::perform(ea, data_access::Read<T, Then>{then});
}

/// Calls `then()` and gives true if the write succeeds.
template <std::unsigned_integral T, typename Then>
[[gnu::always_inline]] inline bool write_data(std::uint32_t ea, T value, Then then) {
    return data_access::perform(ea, data_access::Write<T, Then>{value, then});
}

template <std::unsigned_integral T>
[[gnu::always_inline]] inline bool write_data(std::uint32_t ea, T value) {
    return write_data(ea, value, [] {});
}

} // namespace vexmir
