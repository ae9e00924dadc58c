// What a disassembler for any processor offers: `decode` makes a record of one instruction, which
// only that disassembler understands, and `str` turns the record into text.
#pragma once

#include "foundation/object.h"

namespace vexmir {

struct CPU_ADDR {
    std::uint32_t segment; // means nothing on a PowerPC
    std::uint32_t offset;
};

enum AsmSyntaxHighlightEnum {
    HighlightDefault,
    HighlightComment,
    HighlightNumber,
    HighlightPunctuation,
    HighlightString
};

enum HexOption : int {
    HexDecimal = 0x4000000,
    HexNoPadding = 0x8000000,
    HexUpperCase = 0x10000000,
    HexSuffix = 0x20000000, // "h"
    HexPrefix = 0x40000000, // "#"
};

/// When set, it is asked for the name of every relative branch target. It gives null, or a text and
/// its length.
extern const char* (*addr_sym_func)(CPU_ADDR addr, int* length, void* context);
extern void* addr_sym_func_context;

class Disassembler : public Object {
public:
    virtual void* createInvalidInsn() { return nullptr; }
    /// The record stays valid until the next `decode`.
    virtual void* decode(const unsigned char* code, int maxlen, CPU_ADDR addr) = 0;
    /// A copy from malloc.
    virtual void* duplicateInsn(void* insn) = 0;
    virtual void getOpcodeMetrics(int& minLength, int& maxLength, int& minLookAhead, int& averageLookAhead,
                                  int& alignment) = 0;
    virtual int getSize(void* insn) = 0;
    virtual const char* getName() = 0;
    virtual bool selectNext(void*) { return false; }
    /// The text stays valid until the next one is made. A negative `style` asks for highlight codes.
    virtual const char* str(void* insn, int style);
    virtual const char* strf(void* insn, int style, const char* format) = 0;
    virtual bool validInsn(void* insn) = 0;

    /// The code that starts a kind of text; empty while highlighting is off.
    const char* get_cs(AsmSyntaxHighlightEnum kind) const;
    void enable_highlighting() { mHighlight = true; }
    void disable_highlighting() { mHighlight = false; }

    /// Writes a number and a NUL at `*cursor` and moves it to the NUL. `options` are `HexOption`s.
    /// There must be room for `width` or 10 digits, whichever is more, and three more characters.
    static void hexd(char** cursor, int width, int options, int value);

private:
    bool mHighlight = false;
};

inline bool init_asm() { return true; }
inline void done_asm() {}

} // namespace vexmir
