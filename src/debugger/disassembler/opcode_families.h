// The rows of the opcode table that are spelled from a condition: traps and conditional branches.
#pragma once

#include "debugger/disassembler/opcode_builder.h"

namespace vexmir::opcode_builder {

/// A piece of a mnemonic and the bits that it stands for.
struct Spelling {
    std::string_view text;
    std::uint32_t bits;
};

/// "tweq", "twlt" and so on, or with the `ending` "i" their immediate forms.
constexpr void addTrapConditions(Table& table, const Row& stem, std::string_view ending = "") {
    enum : std::uint32_t { AboveUnsigned = 1, BelowUnsigned = 2, Equal = 4, Greater = 8, Less = 16 };
    constexpr Spelling kConditions[] = {
        {"lgt", AboveUnsigned},
        {"llt", BelowUnsigned},
        {"eq", Equal},
        {"lge", AboveUnsigned | Equal},
        {"lnl", AboveUnsigned | Equal},
        {"lle", BelowUnsigned | Equal},
        {"lng", BelowUnsigned | Equal},
        {"gt", Greater},
        {"ge", Greater | Equal},
        {"nl", Greater | Equal},
        {"lt", Less},
        {"le", Less | Equal},
        {"ng", Less | Equal},
        {"ne", Less | Greater},
    };
    for (const Spelling& condition : kConditions)
        table.add(stem.with(condition.text, fixed(TO, condition.bits)).with(ending));
}

/// The BO field.
enum BranchOptions : std::uint32_t {
    CountNonZeroAndFalse = 0,
    CountZeroAndFalse = 2,
    IfFalse = 4,
    CountNonZeroAndTrue = 8,
    CountZeroAndTrue = 10,
    IfTrue = 12,
    CountNonZero = 16,
    CountZero = 18,
    Always = 20,
};

/// The bits of a condition-register field.
enum ConditionBit : std::uint32_t { LT, GT, EQ, SO };

constexpr Row onCount(std::string_view prefix, BranchOptions options) { return {prefix, fixed(BO, options)}; }

constexpr Row onField(std::string_view prefix, BranchOptions options, ConditionBit bit) {
    return {prefix, fixed(BO, options) | fixed(BI, bit), {BIField}};
}

constexpr Row onBit(std::string_view prefix, BranchOptions options) {
    return {prefix, fixed(BO, options), {BI}};
}

inline constexpr Row kCountPrefixes[] = {onCount("bdnz", CountNonZero), onCount("bdz", CountZero)};
inline constexpr Row kFieldPrefixes[] = {
    onField("blt", IfTrue, LT),  onField("bgt", IfTrue, GT),  onField("beq", IfTrue, EQ),
    onField("bso", IfTrue, SO),  onField("bun", IfTrue, SO),  onField("bge", IfFalse, LT),
    onField("bnl", IfFalse, LT), onField("ble", IfFalse, GT), onField("bng", IfFalse, GT),
    onField("bne", IfFalse, EQ), onField("bns", IfFalse, SO), onField("bnu", IfFalse, SO),
};
inline constexpr Row kBitPrefixes[] = {onBit("bt", IfTrue), onBit("bf", IfFalse)};
inline constexpr Row kCountNonZeroBitPrefixes[] = {onBit("bdnzt", CountNonZeroAndTrue),
                                                   onBit("bdnzf", CountNonZeroAndFalse)};
inline constexpr Row kCountZeroBitPrefixes[] = {onBit("bdzt", CountZeroAndTrue),
                                                onBit("bdzf", CountZeroAndFalse)};

using PrefixGroups = std::initializer_list<std::span<const Row>>;

inline constexpr Spelling kLinkAndAbsolute[] = {{"", 0}, {"l", kLK}, {"a", kAA}, {"la", kLK | kAA}};
inline constexpr Spelling kLink[] = {{"", 0}, {"l", kLK}};

/// What the hint bit means depends on the displacement's sign, so the target operand checks it.
constexpr void addDisplacementForms(Table& table, const Row& plain, const Row& hinted) {
    for (const Spelling& form : kLinkAndAbsolute) {
        const auto add = [&](const Row& prefix, std::string_view hint, Index relative, Index absolute) {
            const Row row = prefix.with(form.text, primary(16) | form.bits).with(hint);
            table.add(row.with(form.bits & kAA ? absolute : relative).ignoring(kBranchHint));
        };
        add(hinted, "-", BDNotTaken, BDNotTakenAbsolute);
        add(hinted, "+", BDTaken, BDTakenAbsolute);
        add(plain, "", BD, BDAbsolute);
    }
}

constexpr void addConditionalBranches(Table& table) {
    for (const auto group : PrefixGroups{kCountPrefixes, kFieldPrefixes, kCountNonZeroBitPrefixes,
                                         kBitPrefixes, kCountZeroBitPrefixes}) {
        for (const Row& prefix : group)
            addDisplacementForms(table, prefix, prefix);
    }
    addDisplacementForms(table, {"bc", 0, {BO, BI}}, {"bc", 0, {BOEven, BI}});
}

/// A branch to a register is predicted not taken, so "-" only spells out the plain form.
inline constexpr Spelling kRegisterHints[] = {{"", 0}, {"-", 0}, {"+", kBranchHint}};

/// The unconditional branch to the register `target`, then those of every prefix.
constexpr void addSimplifiedRegisterBranches(Table& table, const Spelling& target, PrefixGroups groups) {
    for (const Spelling& link : kLink)
        table.add(onCount("b", Always).with(target.text, target.bits).with(link.text, link.bits));
    for (const auto group : groups) {
        for (const Row& prefix : group) {
            for (const Spelling& link : kLink) {
                const Row row = prefix.with(target.text, target.bits).with(link.text, link.bits);
                for (const Spelling& hint : kRegisterHints)
                    table.add(row.with(hint.text, hint.bits));
            }
        }
    }
}

constexpr Row generalRegisterBranch(const Spelling& target, const Spelling& link, const Spelling& hint) {
    const Row stem("bc", target.bits | link.bits | hint.bits, {hint.text.empty() ? BO : BOEven, BI});
    return stem.with(target.text).with(link.text).with(hint.text).comparing(kBranchHint);
}

constexpr void addLinkRegisterBranches(Table& table) {
    constexpr Spelling kTarget{"lr", extended(19, 16)};
    addSimplifiedRegisterBranches(
        table, kTarget,
        {kCountPrefixes, kFieldPrefixes, kBitPrefixes, kCountNonZeroBitPrefixes, kCountZeroBitPrefixes});
    for (const Spelling& hint : {Spelling{"", 0}, {"+", kBranchHint}, {"-", 0}}) {
        for (const Spelling& link : kLink)
            table.add(generalRegisterBranch(kTarget, link, hint));
    }
}

/// A branch to the count register cannot also count it down.
constexpr void addCountRegisterBranches(Table& table) {
    constexpr Spelling kTarget{"ctr", extended(19, 528)};
    addSimplifiedRegisterBranches(table, kTarget, {kFieldPrefixes, kBitPrefixes});
    for (const Spelling& link : kLink) {
        for (const Spelling& hint : kRegisterHints)
            table.add(generalRegisterBranch(kTarget, link, hint));
    }
}

} // namespace vexmir::opcode_builder
