// The steps of address translation, shared by the MMU and by the shortcut that loads and stores
// take inline.
#pragma once

#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "foundation/endianess.h"

#include <array>

namespace vexmir {

/// Upper BAT register.
namespace Bat {
inline constexpr std::uint32_t BlockIndex = 0xfffe0000; ///< also the physical one, in the lower register
inline constexpr std::uint32_t BL = 0x00001ffc;         ///< block length
inline constexpr std::uint32_t Vs = 0x2;                ///< valid in supervisor state
inline constexpr std::uint32_t Vp = 0x1;                ///< valid in user state
} // namespace Bat

/// Segment register.
namespace Segment {
inline constexpr std::uint32_t T = 0x80000000;  ///< direct-store segment
inline constexpr std::uint32_t Ks = 0x40000000; ///< protection key in supervisor state
inline constexpr std::uint32_t Kp = 0x20000000; ///< protection key in user state
inline constexpr std::uint32_t N = 0x10000000;  ///< no execute
inline constexpr std::uint32_t VSID = 0x00ffffff;
} // namespace Segment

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

/// Whether an access is allowed, by write * 8 + key * 4 + PP.
inline constexpr std::array<bool, 16> ppc_pte_protection{
    true,  true,  true, true,  // read, key 0
    false, true,  true, true,  // read, key 1
    true,  true,  true, false, // write, key 0
    false, false, true, false, // write, key 1
};

constexpr std::uint32_t segment_of(std::uint32_t ea) { return ea >> 28; }

inline bool in_user_state() { return gCPU.msr & Msr::PR; }

using BatRegisters = std::uint32_t[4];

/// Translates by the first BAT that matches, if any does. Their protection bits are not looked at.
[[gnu::always_inline]] inline bool translate_block(const BatRegisters& upper, const BatRegisters& lower,
                                                   const BatRegisters& ea_mask, std::uint32_t ea,
                                                   std::uint32_t& pa) {
    constexpr std::uint32_t kSegmentBits = 0xf0000000;
    const std::uint32_t valid = in_user_state() ? Bat::Vp : Bat::Vs;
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

/// Brings `gCPU.free_of_dbats` up to date.
void survey_dbats();

/// One of the two places where a page's entry may lie, and the tag that it would have there.
struct PteGroup {
    std::uint32_t address;
    std::uint32_t tag;
};

enum class Hash { Primary, Secondary };

inline PteGroup pte_group(std::uint32_t sr, std::uint32_t ea, Hash which) {
    const std::uint32_t page_index = (ea >> 12) & 0xffff;
    // Neither result needs the VSID cut out of `sr`: the bits above it are masked off or shifted into V.
    const std::uint32_t hash = which == Hash::Primary ? sr ^ page_index : ~(sr ^ page_index);
    const std::uint32_t tag = Pte::V | sr << 7 | page_index >> 10 | (which == Hash::Primary ? 0 : Pte::H);
    return {gCPU.htab_base | (hash & gCPU.htab_hash_mask) * kPteGroupSize, tag};
}

inline bool page_allows(bool write, std::uint32_t sr, std::uint32_t page_word) {
    const bool key = sr & (in_user_state() ? Segment::Kp : Segment::Ks);
    return ppc_pte_protection[write * 8 + key * 4 + (page_word & Pte::PP)];
}

/// What an access leaves set in the page word.
constexpr std::uint32_t usage_bits(bool write) { return write ? Pte::R | Pte::C : Pte::R; }

constexpr std::uint32_t address_in_page(std::uint32_t page_word, std::uint32_t ea) {
    return (page_word & ~kGuestPageMask) | (ea & kGuestPageMask);
}

/// Translates a data address if that changes nothing: no fault, no referenced or changed bit to
/// set, no search beyond the primary group. Otherwise it is a case for `ppc_effective_to_physical`.
template <bool Write>
[[gnu::always_inline]] inline bool translate_quickly(std::uint32_t ea, std::uint32_t& pa) {
    if (!(gCPU.msr & Msr::DR)) [[unlikely]] {
        pa = ea;
        return true;
    }
    if (!gCPU.free_of_dbats[segment_of(ea)]) [[unlikely]] {
        if (translate_block(gCPU.dbatu, gCPU.dbatl, gCPU.dbat_ea_mask, ea, pa))
            return true;
    }

    const std::uint32_t sr = gCPU.sr[segment_of(ea)];
    const PteGroup group = pte_group(sr, ea, Hash::Primary);
    if ((sr & Segment::T) || group.address >= gMemorySize) [[unlikely]]
        return false;

    const std::uint8_t* entry = gMemory + group.address;
    for (const std::uint8_t* last = entry + kPteGroupSize - kPteSize;
         load_be<std::uint32_t>(entry) != group.tag; entry += kPteSize)
        [[unlikely]] {
            if (entry == last)
                return false;
        }

    const auto page_word = load_be<std::uint32_t>(entry + kPtePageWord);
    pa = address_in_page(page_word, ea);
    return (page_word & usage_bits(Write)) == usage_bits(Write) && page_allows(Write, sr, page_word);
}

} // namespace vexmir
