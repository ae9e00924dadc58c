// What an assembler for any processor starts from: it collects the candidate encodings of one
// instruction, so that the shortest can be picked. No processor has one yet.
#pragma once

#include "debugger/disassembler/disassembler.h"
#include "foundation/str.h"

#include <array>
#include <memory>

namespace vexmir {

struct asm_code {
    std::unique_ptr<asm_code> next;
    int size = 0;
    std::array<std::uint8_t, 20> data{};
};

class Assembler : public Object {
public:
    using ImmediateEvaluator = bool (*)(void* context, const char*& text, std::uint32_t& value);

    explicit Assembler(bool bigEndian) : mBigEndian(bigEndian) {}

    virtual void* alloc_insn() { return nullptr; }
    /// Starts on an instruction: drops the collected encodings and the error.
    virtual asm_code* encode(void* insn, int options, CPU_ADDR addr);
    virtual const char* get_name() { return "generic asm"; }
    virtual void* translate_str(void*, const char*) { return nullptr; }

    // The encoding in the making.
    void newcode() { mCurrent.size = 0; }
    void clearcode() { newcode(); }
    void emitbyte(std::uint8_t value) { emit(value, 1); }
    void emitword(std::uint16_t value) { emit(value, 2); }
    void emitdword(std::uint32_t value) { emit(value, 4); }

    // The chain of collected encodings.
    void pushcode();
    /// The first of the shortest; null when there is none.
    asm_code* shortest() const;
    void deletecode(const asm_code* code);
    void free_asm_codes() { mCodes.reset(); }

    void set_error_msg(const char* format, ...);
    const char* get_error_msg() const { return mErrorText.c_str(); }
    void set_imm_eval_proc(ImmediateEvaluator proc, void* context);

protected:
    std::unique_ptr<asm_code> mCodes;
    CPU_ADDR mAddress{};
    bool mError = false;
    ImmediateEvaluator mEvaluator = nullptr;
    void* mEvaluatorContext = nullptr;

private:
    void emit(std::uint32_t value, int size);
    /// The link that leads to `code`, or else the empty one at the end of the chain.
    std::unique_ptr<asm_code>& linkTo(const asm_code* code);

    bool mBigEndian;
    asm_code mCurrent;
    String mErrorText;
};

} // namespace vexmir
