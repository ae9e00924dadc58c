// The steps of address translation, shared by the MMU and by the shortcut that loads and stores
// take inline.
#pragma once

#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "foundation/endianess.h"

namespace vexmir {

/// Upper BAT register.
namespace Bat {
inline constexpr std::uint32_t BlockIndex = 0xfffe0000; ///< also the physical one, in the lower register
inline constexpr std::uint32_t BL = 0x00001ffc;         ///< block length
inline constexpr std::uint32_t Vs = 0x2;                ///< valid in supervisor state
inline constexpr std::uint32_t Vp = 0x1;                ///< valid in user state
} // namespace Bat

/// Page-table entry: a tag word, then a page word.
namespace Pte {
inline constexpr std::uint32_t V = 0x80000000; ///< tag: valid
inline constexpr std::uint32_t H = 0x40;       ///< tag: lies in the secondary group
inline constexpr std::uint32_t API = 0x3f;     ///< tag: the top of the page index
inline constexpr std::uint32_t R = 0x100;      ///< page: referenced
inline constexpr std::uint32_t C = 0x80;       ///< page: changed
inline constexpr std::uint32_t PP = 0x3;       ///< page: protection
} // namespace Pte

inline constexpr std::uint32_t kPteSize = 8;
inline constexpr std::uint32_t kPteGroupSize = 8 * kPteSize;
inline constexpr std::uint32_t kPtePageWord = 4; ///< its offset in the entry

constexpr std::uint32_t segment_of(std::uint32_t ea) { return ea >> 28; }

inline bool in_user_state() { return gCPU.msr & Msr::PR; }

inline std::uint32_t bat_valid_bit() { return in_user_state() ? Bat::Vp : Bat::Vs; }

using BatRegisters = std::uint32_t[4];

/// Translates by the first BAT that matches, if any does. Their protection bits are not looked at.
[[gnu::always_inline]] inline bool translate_block(const BatRegisters& upper, const BatRegisters& lower,
                                                   const BatRegisters& ea_mask, std::uint32_t ea,
                                                   std::uint32_t& pa) {
    constexpr std::uint32_t kSegmentBits = 0xf0000000;
    const std::uint32_t valid = bat_valid_bit();
    for (unsigned n = 0; n < 4; ++n) {
        if (!(upper[n] & valid))
            continue;
        const std::uint32_t block = (ea_mask[n] | kSegmentBits) & Bat::BlockIndex;
        if ((ea & block) == (upper[n] & Bat::BlockIndex)) {
            pa = (lower[n] & Bat::BlockIndex) | (ea & ~block);
            return true;
        }
    }
    return false;
}

/// What an access leaves set in the page word.
constexpr std::uint32_t usage_bits(bool write) { return write ? Pte::R | Pte::C : Pte::R; }

constexpr std::uint32_t address_in_page(std::uint32_t page_word, std::uint32_t ea) {
    return (page_word & ~kGuestPageMask) | (ea & kGuestPageMask);
}

/// Whatever changes MSR[DR], MSR[PR], a data BAT, SDR1 or a segment register calls this.
inline void forget_decoded_segments() { gCPU.decoded = {}; }

void decode_segment(std::uint32_t segment);

/// Looks a data address up in its primary group. It succeeds only if there is nothing more to do:
/// no fault to take, no referenced or changed bit to set, and never in a segment not yet decoded.
template <bool Write>
[[gnu::always_inline]] inline bool translate_page_quickly(std::uint32_t ea, std::uint32_t& pa) {
    const DecodedSegments& decoded = gCPU.decoded;
    const std::uint32_t segment = segment_of(ea);
    const std::uint32_t tag = decoded.first_tag[segment] | (ea >> 22 & Pte::API);
    // The hash is an exclusive or, so the page's share of it can be applied to the address itself.
    std::uint32_t entry =
        decoded.first_group[segment] ^ (ea / (kGuestPageSize / kPteGroupSize) & decoded.group_mask);

    while (load_be<std::uint32_t>(gMemory + entry) != tag)
        [[unlikely]] {
            entry += kPteSize;
            if (entry % kPteGroupSize == 0)
                return false;
        }

    const auto page_word = load_be<std::uint32_t>(gMemory + entry + kPtePageWord);
    if ((page_word & usage_bits(Write)) != usage_bits(Write)) [[unlikely]]
        return false;
    if (!(decoded.allowed[Write][segment] >> page_word % 32 & 1)) [[unlikely]]
        return false;
    pa = address_in_page(page_word, ea);
    return true;
}

} // namespace vexmir
