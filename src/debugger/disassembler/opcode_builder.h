// The vocabulary in which opcodes.cpp writes the opcode table, all of it at compile time. A row
// names its fixed bits and its operands; its mask is every bit that no operand occupies.
#pragma once

#include "debugger/disassembler/opcodes.h"

#include <initializer_list>
#include <string_view>

namespace vexmir::opcode_builder {

using namespace operand;

inline constexpr std::uint32_t kRc = 1, kOE = 1 << 10, kLK = 1, kAA = 2;

constexpr std::uint32_t primary(std::uint32_t number) { return number << 26; }

/// The X, XL, XO and A forms all end their extended opcode at bit 1.
constexpr std::uint32_t extended(std::uint32_t primaryNumber, std::uint32_t number) {
    return primary(primaryNumber) | number << 1;
}

/// `value` in the place of an operand.
constexpr std::uint32_t fixed(Index field, std::uint32_t value) {
    return field == SPR ? (value & 31) << 16 | value >> 5 << 11 : value << powerpc_operands[field].shift;
}

constexpr std::uint32_t occupiedBits(Index field) {
    const powerpc_operand& row = powerpc_operands[field];
    const std::uint32_t span = ((std::uint64_t{1} << row.bits) - 1) << row.shift;
    if (field == DS || (row.flags & (OPF_RELATIVE | OPF_ABSOLUTE)))
        return span & ~3u;
    if (field == NB || field == RBisRS)
        return occupiedBits(RB);
    return field == SH6 ? occupiedBits(SH) | 2 : span;
}

/// A table row in the making.
class Row {
public:
    constexpr Row(std::string_view name, std::uint32_t opcode, const OperandList& operands = {},
                  std::uint32_t dialect = 0)
        : mRow{{}, opcode, ~0u, DialectPowerPC | dialect, operands} {
        append(name);
        for (const Index field : mRow.usedOperands())
            mRow.mask &= ~occupiedBits(field);
    }

    /// A variant: a longer name for more fixed bits.
    constexpr Row with(std::string_view suffix, std::uint32_t bits = 0) const {
        Row variant = *this;
        variant.append(suffix);
        variant.mRow.opcode |= bits;
        return variant;
    }

    /// The same with one more operand at the end.
    constexpr Row with(Index field) const {
        Row variant = *this;
        variant.mRow.operands.at(mRow.usedOperands().size()) = field;
        return variant.ignoring(occupiedBits(field));
    }

    constexpr Row ignoring(std::uint32_t bits) const { return withMask(mRow.mask & ~bits); }
    constexpr Row comparing(std::uint32_t bits) const { return withMask(mRow.mask | bits); }

    constexpr const powerpc_opcode& finished() const { return mRow; }

private:
    constexpr Row withMask(std::uint32_t mask) const {
        Row variant = *this;
        variant.mRow.mask = mask;
        return variant;
    }

    constexpr void append(std::string_view text) {
        for (const char c : text)
            mRow.name[mLength++] = c;
        mRow.name.at(mLength) = '\0';
    }

    powerpc_opcode mRow;
    std::size_t mLength = 0;
};

struct Table {
    constexpr void add(const Row& row) { rows.at(count++) = row.finished(); }

    constexpr void add(std::string_view name, std::uint32_t opcode, const OperandList& operands = {},
                       std::uint32_t dialect = 0) {
        add(Row(name, opcode, operands, dialect));
    }

    /// The rows as they are, then all of them again with the record bit.
    constexpr void addRc(std::initializer_list<Row> group, std::string_view suffix = "",
                         std::uint32_t bits = 0) {
        for (const Row& row : group)
            add(row.with(suffix, bits));
        for (const Row& row : group)
            add(row.with(suffix, bits).with(".", kRc));
    }

    constexpr void addRc(std::string_view name, std::uint32_t opcode, const OperandList& operands,
                         std::uint32_t dialect = 0) {
        addRc({Row(name, opcode, operands, dialect)});
    }

    /// The four forms: plain, ".", "o" and "o.".
    constexpr void addOeRc(std::initializer_list<Row> group) {
        addRc(group);
        addRc(group, "o", kOE);
    }

    constexpr void addOeRc(std::string_view name, std::uint32_t opcode, const OperandList& operands,
                           std::uint32_t dialect = 0) {
        addOeRc({Row(name, opcode, operands, dialect)});
    }

    std::array<powerpc_opcode, powerpc_num_opcodes> rows{};
    int count = 0;
};

} // namespace vexmir::opcode_builder
