// Every mnemonic that the disassembler knows, with the bits that select it.
#pragma once

#include "debugger/disassembler/operands.h"

#include <algorithm>
#include <span>

namespace vexmir {

enum Dialect : std::uint32_t {
    DialectPowerPC = 0x1,
    DialectPower = 0x2,
    DialectPower2 = 0x4,
    DialectOnly32 = 0x8,
    DialectOnly64 = 0x10,
};

using OperandList = std::array<operand::Index, 8>;

struct powerpc_opcode {
    std::array<char, 10> name; // with its NUL
    std::uint32_t opcode;
    std::uint32_t mask; // the bits that must equal `opcode`
    std::uint32_t dialect;
    OperandList operands; // in assembler order, up to the first `End`

    constexpr std::span<const operand::Index> usedOperands() const {
        return {operands.begin(), std::ranges::find(operands, operand::End)};
    }
};

constexpr std::uint32_t primary_opcode(std::uint32_t word) { return word >> 26; }

inline constexpr int powerpc_num_opcodes = 967;

/// Sorted by primary opcode. Within one the first row that fits is shown, so a simplified mnemonic
/// stands before the instruction that it is a case of.
extern const std::array<powerpc_opcode, powerpc_num_opcodes> powerpc_opcodes;

} // namespace vexmir
