#include "debugger/disassembler/disassembler.h"

#include "foundation/str.h"

#include <algorithm>
#include <cctype>

namespace vexmir {
namespace {

String styledNumber(int width, int options, int value) {
    if (value <= 9)
        return String::format("%d", value);
    const bool padded = !(options & HexNoPadding);
    const char* format = options & HexDecimal ? "%0*d" : options & HexUpperCase ? "%0*X" : "%0*x";
    const String digits = String::format(format, padded ? width : 0, value);
    return String::format("%s%s%y%s", options & HexPrefix ? "#" : "",
                          !padded && std::isalpha(digits[0]) ? "0" : "", &digits,
                          options & HexSuffix ? "h" : "");
}

} // namespace

const char* (*addr_sym_func)(CPU_ADDR, int*, void*);
void* addr_sym_func_context;

const char* Disassembler::str(void* insn, int style) {
    return strf(insn, style, "?p#%p #%n\t%1?2#, %2?3/, %3/#");
}

const char* Disassembler::get_cs(AsmSyntaxHighlightEnum kind) const {
    static constexpr const char* kCodes[] = {"\\@d", "\\@#", "\\@n", "\\@c", "\\@s"};
    return mHighlight ? kCodes[kind] : "";
}

void Disassembler::hexd(char** cursor, int width, int options, int value) {
    const String text = styledNumber(width, options, value);
    *cursor = std::ranges::copy(text.view(), *cursor).out;
    **cursor = '\0';
}

} // namespace vexmir
