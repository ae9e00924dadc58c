#include "debugger/disassembler/ppc_disassembler.h"

#include "debugger/disassembler/opcodes.h"
#include "foundation/endianess.h"
#include "foundation/format.h"

#include <cstdlib>

namespace vexmir {
namespace {

constexpr int kWordSize = 4;

bool fits(const powerpc_opcode& row, std::uint32_t word) {
    return (word & row.mask) == row.opcode && row.dialect != 0 &&
           std::ranges::all_of(row.usedOperands(), [word](operand::Index index) {
               return powerpc_operands[index].accepts(word);
           });
}

const powerpc_opcode* findOpcode(std::uint32_t word) {
    const auto primaryOf = [](const powerpc_opcode& row) { return primary_opcode(row.opcode); };
    const auto* first = std::ranges::lower_bound(powerpc_opcodes, primary_opcode(word), {}, primaryOf);
    const auto* last = std::ranges::upper_bound(powerpc_opcodes, primary_opcode(word), {}, primaryOf);
    const auto* row = std::find_if(first, last, [word](const powerpc_opcode& r) { return fits(r, word); });
    return row == last ? nullptr : row;
}

} // namespace

void* PPCDisassembler::decode(const unsigned char* code, int maxlen, CPU_ADDR addr) {
    mInsn = {};
    mInsn.size = std::min(maxlen, kWordSize);
    if (maxlen < kWordSize)
        return &mInsn;

    mInsn.word = load_le<std::uint32_t>(code);
    const powerpc_opcode* opcode = findOpcode(mInsn.word);
    if (!opcode)
        return &mInsn;

    mInsn.valid = true;
    mInsn.name = opcode->name.data();
    for (const operand::Index index : opcode->usedOperands()) {
        const powerpc_operand& row = powerpc_operands[index];
        if (row.flags & OPF_HIDDEN)
            continue;
        const std::uint32_t base = row.flags & OPF_RELATIVE ? addr.offset : 0;
        mInsn.operands[mInsn.count++] = {row.flags, &row,
                                         static_cast<std::int32_t>(base + row.value(mInsn.word))};
    }
    return &mInsn;
}

void* PPCDisassembler::duplicateInsn(void* insn) {
    auto* copy = static_cast<ppc_decoded_insn*>(std::malloc(sizeof(ppc_decoded_insn)));
    if (copy)
        *copy = record(insn);
    return copy;
}

void PPCDisassembler::getOpcodeMetrics(int& minLength, int& maxLength, int& minLookAhead,
                                       int& averageLookAhead, int& alignment) {
    minLength = maxLength = minLookAhead = averageLookAhead = alignment = kWordSize;
}

const char* PPCDisassembler::strf(void* insn, int style, const char*) {
    if (style < 0)
        enable_highlighting();
    mLength = 0;
    mText[0] = '\0';
    if (validInsn(insn))
        putInstruction(record(insn));
    else
        putInvalid(record(insn));
    disable_highlighting();
    return mText.data();
}

void PPCDisassembler::put(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    mLength += kz_vsnprintf(&mText[mLength], mText.size() - mLength, format, args);
    va_end(args);
}

void PPCDisassembler::putInvalid(const ppc_decoded_insn& insn) {
    switch (insn.size) {
    case 1: return put("db         ?");
    case 2: return put("dw         ?");
    case 3: return put("db         ? * 3");
    case kWordSize: return put("dd        %s0x%08x", get_cs(HighlightNumber), insn.word);
    }
}

void PPCDisassembler::putInstruction(const ppc_decoded_insn& insn) {
    put("%-10s", insn.name);
    bool inParentheses = false;
    for (int i = 0; i < insn.count; ++i) {
        if (i > 0 && !inParentheses)
            putPunctuation(", ");
        putOperand(insn.operands[i]);
        if (inParentheses)
            putPunctuation(")");
        inParentheses = insn.operands[i].flags & OPF_PAREN;
        if (inParentheses)
            putPunctuation("(");
    }
}

void PPCDisassembler::putOperand(const ppc_decoded_operand& operand) {
    const char* name = get_cs(HighlightDefault);
    const char* number = get_cs(HighlightNumber);
    if (operand.flags & OPF_GPR)
        put("%sr%d", name, operand.value);
    else if (operand.flags & OPF_FPR)
        put("%sf%d", name, operand.value);
    else if (operand.flags & OPF_RELATIVE)
        putBranchTarget(operand.value);
    else if (operand.flags & OPF_ABSOLUTE)
        put("%s0x%x", number, operand.value);
    else if (!(operand.flags & OPF_CR))
        put("%s%d", number, operand.value);
    else if (operand.row->bits == 3)
        put("%scr%d", name, operand.value);
    else
        putConditionBit(operand.value);
}

void PPCDisassembler::putBranchTarget(std::uint32_t target) {
    int length = 0;
    const char* symbol = addr_sym_func ? addr_sym_func({0, target}, &length, addr_sym_func_context) : nullptr;
    if (symbol)
        put("%s%s", get_cs(HighlightDefault), std::string(symbol, std::max(length, 0)).c_str());
    else
        put("%s0x%x", get_cs(HighlightNumber), target);
}

// "eq", "4*cr1" or "4*cr1+eq": "lt" counts 0, so it is left out after a field.
void PPCDisassembler::putConditionBit(int bit) {
    static constexpr const char* kNames[] = {"lt", "gt", "eq", "so"};
    const int field = bit / 4, condition = bit % 4;
    if (field != 0) {
        put("%s4", get_cs(HighlightNumber));
        putPunctuation("*");
        put("%scr%d", get_cs(HighlightDefault), field);
        if (condition == 0)
            return;
        putPunctuation("+");
    }
    put("%s%s", get_cs(HighlightDefault), kNames[condition]);
}

std::string disassemble(std::uint32_t word, std::uint32_t address) {
    unsigned char code[kWordSize];
    store_le(code, word);
    PPCDisassembler disassembler;
    return disassembler.str(disassembler.decode(code, kWordSize, {0, address}), 0);
}

} // namespace vexmir
