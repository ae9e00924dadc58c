#include "debugger/disassembler/operands.h"

namespace vexmir {
namespace {

using namespace operand;

constexpr std::int32_t signExtend(std::uint32_t value, int bits) {
    return static_cast<std::int32_t>(value << (32 - bits)) >> (32 - bits);
}

constexpr std::int32_t field(std::uint32_t word, const powerpc_operand& row) {
    const std::uint32_t bits = word >> row.shift & ((std::uint64_t{1} << row.bits) - 1);
    return row.flags & OPF_SIGNED ? signExtend(bits, row.bits) : static_cast<std::int32_t>(bits);
}

constexpr std::int32_t field(std::uint32_t word, Index index) { return field(word, powerpc_operands[index]); }

void require(bool condition, bool* invalid) {
    if (!condition && invalid)
        *invalid = true;
}

std::int32_t requireSame(std::uint32_t word, Index a, Index b, bool* invalid) {
    require(field(word, a) == field(word, b), invalid);
    return 0;
}

} // namespace

std::int32_t powerpc_operand::value(std::uint32_t word) const {
    return extract ? extract(word, nullptr) : field(word, *this);
}

bool powerpc_operand::accepts(std::uint32_t word) const {
    bool invalid = false;
    if (extract)
        extract(word, &invalid);
    return !invalid;
}

std::int32_t extract_ba_is_bt(std::uint32_t word, bool* invalid) {
    return requireSame(word, BA, BT, invalid);
}
std::int32_t extract_bb_is_ba(std::uint32_t word, bool* invalid) {
    return requireSame(word, BB, BA, invalid);
}
std::int32_t extract_rb_is_rs(std::uint32_t word, bool* invalid) {
    return requireSame(word, RB, RS, invalid);
}

// The low two bits of these displacements belong to other fields.
std::int32_t extract_bd(std::uint32_t word, bool*) { return field(word, BD) & ~3; }
std::int32_t extract_ds(std::uint32_t word, bool*) { return field(word, DS) & ~3; }
std::int32_t extract_li(std::uint32_t word, bool*) { return field(word, LI) & ~3; }

// A backward branch is predicted taken and a forward branch not taken, unless it has the hint bit.

std::int32_t extract_bd_not_taken(std::uint32_t word, bool* invalid) {
    require((word & kBranchHint) && field(word, BD) < 0, invalid);
    return extract_bd(word, nullptr);
}

std::int32_t extract_bd_taken(std::uint32_t word, bool* invalid) {
    require((word & kBranchHint) && field(word, BD) >= 0, invalid);
    return extract_bd(word, nullptr);
}

std::int32_t extract_bo(std::uint32_t word, bool* invalid) {
    constexpr std::int32_t kAlways = 0x14; // goes with no other bit
    const std::int32_t options = field(word, BO);
    require((options & kAlways) != kAlways || options == kAlways, invalid);
    return options;
}

std::int32_t extract_bo_even(std::uint32_t word, bool* invalid) { return extract_bo(word, invalid) & ~1; }

std::int32_t extract_nb(std::uint32_t word, bool*) {
    const std::int32_t count = field(word, SH);
    return count == 0 ? 32 : count;
}

// A register number is encoded with its two halves swapped.
std::int32_t extract_spr(std::uint32_t word, bool*) { return field(word, RB) << 5 | field(word, RA); }

std::int32_t extract_tbr(std::uint32_t word, bool*) {
    constexpr std::int32_t kTimeBaseLower = 268; // what mftb reads when the operand is left out
    const std::int32_t number = extract_spr(word, nullptr);
    return number == kTimeBaseLower ? 0 : number;
}

std::int32_t extract_mb6(std::uint32_t word, bool*) { return field(word, MB) | (word & 0x20); }
std::int32_t extract_sh6(std::uint32_t word, bool*) { return field(word, SH) | (word & 2) << 4; }

// The last two are spellings for an assembler. They turn every word down, so that the plain form
// is the one shown.

std::int32_t extract_nsi(std::uint32_t word, bool* invalid) {
    require(false, invalid);
    return -field(word, SI);
}

std::int32_t extract_mb_me_mask(std::uint32_t word, bool* invalid) {
    require(false, invalid);
    return static_cast<std::int32_t>(~0u >> field(word, MB) & ~(~0u >> field(word, ME)));
}

} // namespace vexmir
