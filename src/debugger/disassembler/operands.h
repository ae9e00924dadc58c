// The operands of PowerPC instructions: where each lies in the word and how it is shown. Shifts
// count from the least significant bit.
#pragma once

#include <array>
#include <cstdint>

namespace vexmir {

enum OperandFlag : std::uint32_t {
    OPF_SIGNED = 0x1,
    OPF_UNSIGNED_OK = 0x2, // an assembler also takes it unsigned
    OPF_HIDDEN = 0x4,      // never shown; it is there for its check
    OPF_PAREN = 0x8,       // the next operand follows in parentheses
    OPF_CR = 0x10,
    OPF_GPR = 0x20,
    OPF_FPR = 0x40,
    OPF_RELATIVE = 0x80,
    OPF_ABSOLUTE = 0x100,
    OPF_OPTIONAL = 0x200, // an assembler lets it be left out when it is 0
    OPF_PAIR = 0x400,     // the next row is the same operand in another shape
    OPF_NEGATIVE = 0x800,
};

/// Gives an operand's value. If the word cannot have this operand it sets `*invalid`, unless that is
/// null; it never clears it.
using OperandExtractor = std::int32_t(std::uint32_t word, bool* invalid);

struct powerpc_operand {
    std::uint8_t bits;
    std::uint8_t shift;
    OperandExtractor* extract; // null: the field as it stands
    std::uint32_t flags;

    std::int32_t value(std::uint32_t word) const;
    bool accepts(std::uint32_t word) const;
};

OperandExtractor extract_ba_is_bt, extract_bb_is_ba, extract_rb_is_rs;
OperandExtractor extract_bd, extract_bd_not_taken, extract_bd_taken, extract_li;
OperandExtractor extract_bo, extract_bo_even;
OperandExtractor extract_ds, extract_nb, extract_nsi, extract_spr, extract_tbr;
OperandExtractor extract_mb_me_mask, extract_mb6, extract_sh6;

namespace operand {

/// The rows of `powerpc_operands`, under the architecture's field names.
enum Index : std::uint8_t {
    End,
    BA,
    BAisBT,
    BB,
    BBisBA,
    BD,
    BDAbsolute,
    BDNotTaken,
    BDNotTakenAbsolute,
    BDTaken,
    BDTakenAbsolute,
    BF,
    BFOptional,
    BFA,
    BI,
    BO,
    BOEven,
    BT,
    BIField,
    D,
    DS,
    Spare21,
    Spare22,
    FM,
    FRA,
    FRB,
    FRC,
    FRT,
    CRM,
    L,
    Spare30,
    LI,
    LIAbsolute,
    MB,
    ME,
    MBOfPair,
    MBMEMask,
    MB6,
    NB,
    NSI,
    RA,
    RALoadUpdate,
    RALoadMultiple,
    RAStoreUpdate,
    RB,
    RBisRS,
    RT,
    SH,
    SH6,
    SI,
    SIOrUnsigned,
    SPR,
    BAT,
    SPRG,
    SR,
    Spare55,
    TBR,
    TO,
    U,
    UI,
    Count,

    FRS = FRT,
    RS = RT,
};

} // namespace operand

inline constexpr auto powerpc_operands = [] {
    using namespace operand;
    std::array<powerpc_operand, Count> rows{};
    rows[BA] = {5, 16, nullptr, OPF_CR};
    rows[BAisBT] = {5, 16, extract_ba_is_bt, OPF_HIDDEN};
    rows[BB] = {5, 11, nullptr, OPF_CR};
    rows[BBisBA] = {5, 11, extract_bb_is_ba, OPF_HIDDEN};
    rows[BD] = {16, 0, extract_bd, OPF_SIGNED | OPF_RELATIVE};
    rows[BDAbsolute] = {16, 0, extract_bd, OPF_SIGNED | OPF_ABSOLUTE};
    rows[BDNotTaken] = {16, 0, extract_bd_not_taken, OPF_SIGNED | OPF_RELATIVE};
    rows[BDNotTakenAbsolute] = {16, 0, extract_bd_not_taken, OPF_SIGNED | OPF_ABSOLUTE};
    rows[BDTaken] = {16, 0, extract_bd_taken, OPF_SIGNED | OPF_RELATIVE};
    rows[BDTakenAbsolute] = {16, 0, extract_bd_taken, OPF_SIGNED | OPF_ABSOLUTE};
    rows[BF] = {3, 23, nullptr, OPF_CR};
    rows[BFOptional] = {3, 23, nullptr, OPF_CR | OPF_OPTIONAL};
    rows[BFA] = {3, 18, nullptr, OPF_CR};
    rows[BI] = {5, 16, nullptr, OPF_CR};
    rows[BO] = {5, 21, extract_bo, 0};
    rows[BOEven] = {5, 21, extract_bo_even, 0};
    rows[BT] = {5, 21, nullptr, OPF_CR};
    rows[BIField] = {3, 18, nullptr, OPF_CR | OPF_OPTIONAL};
    rows[D] = {16, 0, nullptr, OPF_SIGNED | OPF_PAREN};
    rows[DS] = {16, 0, extract_ds, OPF_SIGNED | OPF_PAREN};
    rows[Spare21] = {4, 12, nullptr, 0};
    rows[Spare22] = {3, 2, nullptr, 0};
    rows[FM] = {8, 17, nullptr, 0};
    rows[FRA] = {5, 16, nullptr, OPF_FPR};
    rows[FRB] = {5, 11, nullptr, OPF_FPR};
    rows[FRC] = {5, 6, nullptr, OPF_FPR};
    rows[FRT] = {5, 21, nullptr, OPF_FPR};
    rows[CRM] = {8, 12, nullptr, 0};
    rows[L] = {1, 21, nullptr, OPF_OPTIONAL};
    rows[Spare30] = {7, 5, nullptr, 0};
    rows[LI] = {26, 0, extract_li, OPF_SIGNED | OPF_RELATIVE};
    rows[LIAbsolute] = {26, 0, extract_li, OPF_SIGNED | OPF_ABSOLUTE};
    rows[MB] = {5, 6, nullptr, 0};
    rows[ME] = {5, 1, nullptr, 0};
    rows[MBOfPair] = {5, 6, nullptr, OPF_OPTIONAL | OPF_PAIR};
    rows[MBMEMask] = {32, 0, extract_mb_me_mask, 0};
    rows[MB6] = {6, 5, extract_mb6, 0};
    rows[NB] = {6, 11, extract_nb, 0};
    rows[NSI] = {16, 0, extract_nsi, OPF_SIGNED | OPF_NEGATIVE};
    rows[RA] = rows[RALoadUpdate] = rows[RALoadMultiple] = rows[RAStoreUpdate] = {5, 16, nullptr, OPF_GPR};
    rows[RB] = {5, 11, nullptr, OPF_GPR};
    rows[RBisRS] = {5, 1, extract_rb_is_rs, OPF_HIDDEN};
    rows[RT] = {5, 21, nullptr, OPF_GPR};
    rows[SH] = {5, 11, nullptr, 0};
    rows[SH6] = {6, 1, extract_sh6, 0};
    rows[SI] = {16, 0, nullptr, OPF_SIGNED};
    rows[SIOrUnsigned] = {16, 0, nullptr, OPF_SIGNED | OPF_UNSIGNED_OK};
    rows[SPR] = {10, 11, extract_spr, 0};
    rows[BAT] = {2, 17, nullptr, 0};
    rows[SPRG] = {2, 16, nullptr, 0};
    rows[SR] = {4, 16, nullptr, 0};
    rows[Spare55] = {14, 2, nullptr, 0};
    rows[TBR] = {10, 11, extract_tbr, OPF_OPTIONAL};
    rows[TO] = {5, 21, nullptr, 0};
    rows[U] = {4, 12, nullptr, 0};
    rows[UI] = {16, 0, nullptr, 0};
    return rows;
}();

/// The y bit of a conditional branch: it reverses the static prediction.
inline constexpr std::uint32_t kBranchHint = 1 << 21;

} // namespace vexmir
