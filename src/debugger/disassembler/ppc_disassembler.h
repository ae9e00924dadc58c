// Shows one PowerPC instruction as a line of assembler text: "lwz       r3, 8(r1)".
#pragma once

#include "debugger/disassembler/disassembler.h"
#include "debugger/disassembler/operands.h"

#include <string>

namespace vexmir {

struct ppc_decoded_operand {
    std::uint32_t flags;
    const powerpc_operand* row;
    std::int32_t value; // for a relative branch, the target's address
};

struct ppc_decoded_insn {
    bool valid;
    int size;
    const char* name;
    std::uint32_t word;
    int count;
    std::array<ppc_decoded_operand, 8> operands;
};

class PPCDisassembler final : public Disassembler {
public:
    /// `code` holds the word least significant byte first, not in the guest's order.
    void* decode(const unsigned char* code, int maxlen, CPU_ADDR addr) override;
    void* duplicateInsn(void* insn) override;
    void getOpcodeMetrics(int& minLength, int& maxLength, int& minLookAhead, int& averageLookAhead,
                          int& alignment) override;
    int getSize(void* insn) override { return record(insn).size; }
    const char* getName() override { return "PPC/Disassembler"; }
    const char* str(void* insn, int style) override { return strf(insn, style, ""); }
    /// Ignores the format, and leaves highlighting off.
    const char* strf(void* insn, int style, const char* format) override;
    bool validInsn(void* insn) override { return record(insn).valid; }
    ObjectID getObjectID() const override { return 0; }

private:
    static const ppc_decoded_insn& record(void* insn) { return *static_cast<ppc_decoded_insn*>(insn); }

    void put(const char* format, ...);
    void putInvalid(const ppc_decoded_insn& insn);
    void putInstruction(const ppc_decoded_insn& insn);
    void putOperand(const ppc_decoded_operand& operand);
    void putBranchTarget(std::uint32_t target);
    void putConditionBit(int bit);
    void putPunctuation(const char* text) { put("%s%s", get_cs(HighlightPunctuation), text); }

    std::array<char, 256> mText{};
    int mLength = 0;
    ppc_decoded_insn mInsn{};
};

/// The text of the instruction `word` at `address`.
std::string disassemble(std::uint32_t word, std::uint32_t address);

} // namespace vexmir
