/*
 * Turns effective addresses into physical ones in the PowerPC order: unchanged while translation
 * is off, else by a block (BAT) if one matches, else through the hashed page table in guest
 * memory. Everything works on gCPU; the setters for SDR1 and the upper BATs also derive the masks
 * that lookups use, so those registers must be written through them. decode_segment prepares the
 * parts of a data lookup that are the same for a whole segment, and whoever changes their inputs
 * must call forget_decoded_segments. A refused access ends in storage_fault, which raises the
 * guest exception or, for a probe, only reports failure.
 */
#include "cpu/ppc_mmu.h"

#include "cpu/memory_access.h"
#include "cpu/ppc_exc.h"
#include "cpu/straight_run.h"
#include "cpu/translation.h"
#include "foundation/log.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vexmir {
namespace {

constexpr Log log{"CPU/MMU"};

// SDR1.
constexpr std::uint32_t kHtabOrigin = 0xffff0000;
constexpr std::uint32_t kHtabMask = 0x1ff;

constexpr std::uint32_t kPageIndexMask = 0xffff;

// The smallest page table: 2^10 groups of 8 entries, in 2^16 bytes.
constexpr int kMinGroupsLog2 = 10;
constexpr int kMinEntriesLog2 = 13;
constexpr int kMinBytesLog2 = 16;

/// Segment register.
namespace Segment {
constexpr std::uint32_t T = 0x80000000;  ///< direct-store segment
constexpr std::uint32_t Ks = 0x40000000; ///< protection key in supervisor state
constexpr std::uint32_t Kp = 0x20000000; ///< protection key in user state
constexpr std::uint32_t N = 0x10000000;  ///< no execute
} // namespace Segment

/// Whether an access is allowed, by write * 8 + key * 4 + PP.
constexpr std::array<bool, 16> ppc_pte_protection{
    true,  true,  true, true,  // read, key 0
    false, true,  true, true,  // read, key 1
    true,  true,  true, false, // write, key 0
    false, false, true, false, // write, key 1
};

/// One of the two places where a page's entry may lie, and the tag that it would have there.
struct PteGroup {
    std::uint32_t address;
    // The entire first word of a matching entry, so that one comparison checks validity, VSID,
    // hash function and page index together.
    std::uint32_t tag;
};

enum class Hash { Primary, Secondary };

PteGroup pte_group(std::uint32_t sr, std::uint32_t ea, Hash which) {
    // The mask drops the segment number: 0x30005000 gives page index 5.
    const std::uint32_t page_index = ea / kGuestPageSize & kPageIndexMask;
    // Neither result needs the VSID cut out of `sr`: the bits above it are masked off or shifted into V.
    const std::uint32_t hash = which == Hash::Primary ? sr ^ page_index : ~(sr ^ page_index);
    // For VSID 0x123 and page index 0xc05, the primary tag is 0x80000000 | 0x9180 | 3 =
    // 0x80009183. The index bits missing from the tag are implied by the choice of group.
    const std::uint32_t tag = Pte::V | sr << 7 | page_index >> 10 | (which == Hash::Primary ? 0 : Pte::H);
    // The OR acts as an addition because ppc_mmu_set_sdr1 accepts only a base aligned to the
    // table's size. In the smallest table, hash 0xd26 is cut to 0x126, which at 64 bytes a group
    // is offset 0x4980.
    return {gCPU.htab_base | (hash & gCPU.htab_hash_mask) * kPteGroupSize, tag};
}

bool page_allows(bool write, std::uint32_t sr, std::uint32_t page_word) {
    // Held as a bool, so the masked register bit counts as 1 in the index below. A user write with
    // Kp set and PP 2 looks up 8 + 4 + 2 = 14, which is allowed.
    const bool key = sr & (in_user_state() ? Segment::Kp : Segment::Ks);
    return ppc_pte_protection[write * 8 + key * 4 + (page_word & Pte::PP)];
}

/// A direct-store segment ends the process, and a page table beyond RAM may take a machine check.
bool harmless_to_search(std::uint32_t sr) {
    return !(sr & Segment::T) && ppc_physical_span(gCPU.htab_base, (gCPU.htab_hash_mask + 1) * kPteGroupSize);
}

// Clears the address bits that lie inside the block. A 1 MB block has 0x1c in its BL field, which
// gives ~0xe0000 = 0xfff1ffff.
constexpr std::uint32_t bat_ea_mask(std::uint32_t upper) { return ~((upper & Bat::BL) << 15); }

[[gnu::cold]] AccessResult storage_fault(std::uint32_t ea, int flags, std::uint32_t reason) {
    // Comes first, so that a probe never reaches the guest's exception state.
    if (flags & Access::Probe)
        return kAccessImpossible;
    if (flags & Access::Fetch) {
        if (reason == StorageFault::Protection)
            log.warning("correct impl? code + read protection\n");
        ppc_exception(Vector::InstructionStorage, reason);
    } else {
        ppc_exception(Vector::DataStorage, reason | (flags & Access::Write ? StorageFault::Store : 0), ea);
    }
    return kAccessFaulted;
}

[[noreturn]] void page_table_lost() { log.fatal("read physical in address translate failed\n"); }

[[gnu::cold]] AccessResult page_table_unreadable(int flags) {
    if (!(flags & Access::Probe))
        page_table_lost();
    return kAccessImpossible;
}

AccessResult translate_by_entry(std::uint32_t entry, std::uint32_t ea, int flags, std::uint32_t& pa) {
    std::uint32_t page_word;
    if (read_physical(entry + kPtePageWord, page_word) != kAccessDone)
        return page_table_unreadable(flags);

    const bool write = flags & Access::Write;
    // Checked before `pa` and the usage bits are written, so a refused access changes neither.
    if (!page_allows(write, gCPU.sr[segment_of(ea)], page_word))
        return storage_fault(ea, flags, StorageFault::Protection);

    pa = address_in_page(page_word, ea);
    // Written back only when a bit is new, which spares repeated accesses to a page the store.
    if (const std::uint32_t used = page_word | usage_bits(write);
        used != page_word && !(flags & Access::Inspect))
        write_physical(entry + kPtePageWord, used);
    return kAccessDone;
}

AccessResult translate_page(std::uint32_t ea, int flags, std::uint32_t& pa) {
    const std::uint32_t sr = gCPU.sr[segment_of(ea)];
    // Has to precede the direct-store test below, which would end the process.
    if ((flags & Access::Inspect) && !harmless_to_search(sr))
        return kAccessImpossible;
    if (sr & Segment::T)
        log.fatal("sr & T\n");
    if ((flags & Access::Fetch) && (sr & Segment::N))
        return storage_fault(ea, flags, StorageFault::NoExecute);

    // The first matching tag decides: if its protection refuses the access, the other entries are
    // not tried.
    for (const Hash hash : {Hash::Primary, Hash::Secondary}) {
        const PteGroup group = pte_group(sr, ea, hash);
        for (std::uint32_t offset = 0; offset < kPteGroupSize; offset += kPteSize) {
            std::uint32_t tag;
            if (read_physical(group.address + offset, tag) != kAccessDone)
                return page_table_unreadable(flags);
            if (tag == group.tag)
                return translate_by_entry(group.address + offset, ea, flags, pa);
        }
    }
    return storage_fault(ea, flags, StorageFault::NoEntry);
}

} // namespace

AccessResult ppc_effective_to_physical(std::uint32_t ea, int flags, std::uint32_t& pa) {
    const bool fetch = flags & Access::Fetch;
    // Instruction fetches and data accesses are switched separately. With translation off no
    // permission is checked.
    if (!(gCPU.msr & (fetch ? Msr::IR : Msr::DR))) {
        pa = ea;
        return kAccessDone;
    }
    const bool in_block = fetch ? translate_block(gCPU.ibatu, gCPU.ibatl, gCPU.ibat_ea_mask, ea, pa)
                                : translate_block(gCPU.dbatu, gCPU.dbatl, gCPU.dbat_ea_mask, ea, pa);
    return in_block ? kAccessDone : translate_page(ea, flags, pa);
}

void ppc_mmu_tlb_invalidate() {
    // Decoded segments may stay: they hold group addresses, tags and permissions, not page table
    // entries, so a changed entry does not make them stale.
    gCPU.code_page_ea = kNoCodePage;
    end_straight_run();
}

bool ppc_mmu_set_sdr1(std::uint32_t value, bool /*quiesce*/) {
    log.info("new pagetable: sdr1 = 0x%08x\n", value);
    const std::uint32_t mask = value & kHtabMask;
    // True only for an unbroken run of ones from the lowest bit: 0x7 + 1 = 8 passes, 0x5 + 1 = 6
    // does not. Nothing is stored until both checks pass, so a refusal leaves the old table in
    // force.
    if (!std::has_single_bit(mask + 1)) {
        log.info("new pagetable: broken htabmask (%05x)\n", mask);
        return false;
    }
    // The origin must be a multiple of the table's size. With mask 3, origin 4 passes and 6 fails,
    // as 6 & 3 = 2.
    if (const std::uint32_t origin = value >> kMinBytesLog2; origin & mask) {
        log.info("new pagetable: broken htaborg (%05x)\n", origin);
        return false;
    }

    // Each one in the mask doubles the table: mask 3 gives 2^12 groups and a hash mask of 0xfff.
    const int doublings = std::countr_one(mask);
    gCPU.sdr1 = value;
    gCPU.htab_base = value & kHtabOrigin;
    gCPU.htab_hash_mask = (1U << (kMinGroupsLog2 + doublings)) - 1;
    forget_decoded_segments();
    log.info("new pagetable: sdr1 accepted\n");
    log.info("number of pages: 2^%d pagetable_start: 0x%08x size: 2^%d\n", kMinEntriesLog2 + doublings,
             gCPU.htab_base, kMinBytesLog2 + doublings);
    return true;
}

// Decoded segments serve data accesses and look at no instruction BAT, so they stay valid.
void ppc_mmu_set_ibatu(unsigned n, std::uint32_t value) {
    gCPU.ibatu[n] = value;
    gCPU.ibat_ea_mask[n] = bat_ea_mask(value);
}

void ppc_mmu_set_dbatu(unsigned n, std::uint32_t value) {
    gCPU.dbatu[n] = value;
    gCPU.dbat_ea_mask[n] = bat_ea_mask(value);
    // pages_only was worked out from the old value.
    forget_decoded_segments();
}

void decode_segment(std::uint32_t segment) {
    const std::uint32_t sr = gCPU.sr[segment];
    if (!(gCPU.msr & Msr::DR) || !harmless_to_search(sr))
        return;

    DecodedSegments& decoded = gCPU.decoded;
    // A block is at most 256 MB and aligned to its size, so it lies within one segment and
    // comparing segment numbers is enough.
    decoded.pages_only[segment] = std::ranges::none_of(gCPU.dbatu, [segment](std::uint32_t upper) {
        return (upper & bat_valid_bit()) && segment_of(upper) == segment;
    });

    // Page index 0 leaves the segment's own share of hash and tag. A page's group differs from
    // this one only by the XOR of its index, scaled to the group size.
    const PteGroup group = pte_group(sr, 0, Hash::Primary);
    decoded.first_group[segment] = group.address;
    decoded.first_tag[segment] = group.tag;
    // The largest table has a 19-bit hash mask but a page index only 16 bits, so higher hash bits
    // are the same throughout a segment.
    decoded.group_mask = (gCPU.htab_hash_mask & kPageIndexMask) * kPteGroupSize;

    // Repeated in every nibble, so that a page word indexes it without PP being cut out first.
    for (const bool write : {false, true}) {
        std::uint32_t allowed = 0;
        // Uses the privilege state of this moment, which is why ppc_set_msr drops decoded segments
        // when PR changes.
        for (std::uint32_t pp = 0; pp <= Pte::PP; ++pp)
            allowed |= page_allows(write, sr, pp) << pp;
        // Reads with key 1 are allowed for PP 1 to 3, so `allowed` is 0xe and is stored as
        // 0xeeeeeeee.
        decoded.allowed[write][segment] = allowed * 0x11111111;
    }
}

bool ppc_mmu_page_create(std::uint32_t ea, std::uint32_t pa) {
    for (const Hash hash : {Hash::Primary, Hash::Secondary}) {
        const PteGroup group = pte_group(gCPU.sr[segment_of(ea)], ea, hash);
        for (std::uint32_t offset = 0; offset < kPteGroupSize; offset += kPteSize) {
            const std::uint32_t entry = group.address + offset;
            std::uint32_t tag;
            if (ppc_read_physical_word(entry, tag) != kAccessDone)
                page_table_lost();
            // The first free slot is taken, primary group first. The page word has PP 0, so key 0
            // may read and write and key 1 may do neither.
            if (!(tag & Pte::V))
                return ppc_write_physical_word(entry, group.tag) == kAccessDone &&
                       ppc_write_physical_word(entry + kPtePageWord, pa & ~kGuestPageMask) == kAccessDone;
        }
    }
    return false;
}

bool ppc_mmu_page_free(std::uint32_t /*ea*/) { return true; }

} // namespace vexmir
