#include "debugger/disassembler/assembler.h"

#include "foundation/assertion.h"
#include "foundation/endianess.h"
#include "foundation/format.h"

namespace vexmir {

asm_code* Assembler::encode(void*, int, CPU_ADDR addr) {
    free_asm_codes();
    mError = false;
    mAddress = addr;
    return nullptr;
}

void Assembler::emit(std::uint32_t value, int size) {
    KZ_ASSERT(mCurrent.size + size <= std::ssize(mCurrent.data));
    createForeignInt(&mCurrent.data[mCurrent.size], static_cast<int>(value), size,
                     mBigEndian ? BigEndian : LittleEndian);
    mCurrent.size += size;
}

std::unique_ptr<asm_code>& Assembler::linkTo(const asm_code* code) {
    std::unique_ptr<asm_code>* link = &mCodes;
    while (*link && link->get() != code)
        link = &(*link)->next;
    return *link;
}

void Assembler::pushcode() {
    linkTo(nullptr) = std::make_unique<asm_code>(asm_code{nullptr, mCurrent.size, mCurrent.data});
}

asm_code* Assembler::shortest() const {
    asm_code* best = mCodes.get();
    for (asm_code* code = best; code; code = code->next.get()) {
        if (code->size < best->size)
            best = code;
    }
    return best;
}

void Assembler::deletecode(const asm_code* code) {
    if (std::unique_ptr<asm_code>& link = linkTo(code))
        link = std::move(link->next);
}

void Assembler::set_error_msg(const char* format, ...) {
    char text[kFormatBufferSize];
    std::va_list args;
    va_start(args, format);
    kz_vsnprintf(text, sizeof text, format, args);
    va_end(args);
    mErrorText = text;
    mError = true;
}

void Assembler::set_imm_eval_proc(ImmediateEvaluator proc, void* context) {
    mEvaluator = proc;
    mEvaluatorContext = context;
}

} // namespace vexmir
