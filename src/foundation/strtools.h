// Helpers for NUL-terminated texts and byte blocks: number syntax, escapes, hexadecimal digits.
#pragma once

#include <cstdint>

namespace vexmir {

/// Reads a number and moves `str` past it. "0x" makes it hexadecimal and a leading 0 octal; the
/// suffixes b, o, d and h choose a base unless they are digits of `defaultbase`. Overflow wraps.
bool bnstr(const char*& str, std::uint64_t& v, int defaultbase);
bool bnstr(const char*& str, std::uint32_t& v, int defaultbase);

/// 0 to 15, or -1.
int hexdigit(char c);

/// Escapes control bytes, backslashes, `specialchars` and, with `bit7`, bytes above 0x7f.
/// `resultmaxlen` counts the terminator; the result does not.
int escape_special(char* result, int resultmaxlen, const void* s, int len, const char* specialchars,
                   bool bit7);
int escape_special_str(char* result, int resultmaxlen, const char* s, const char* specialchars, bool bit7);
/// The reverse. Unknown and malformed escapes are dropped, and no terminator is added.
int unescape_special(void* result, int resultmaxlen, const char* s);
/// The same with a terminator.
int unescape_special_str(char* result, int resultmaxlen, const char* s);

// Copies from malloc; null gives null.
char* kz_strdup(const char* s);
char* kz_strndup(const char* s, std::uint32_t n);
/// Copies at most `n` - 1 characters, always terminates, and returns the count.
int kz_strncpy(char* dst, const char* src, std::uint32_t n);

// Bytes compare as signed values; null sorts first.
int kz_strncmp(const char* a, const char* b, std::uint32_t n);
int kz_strnicmp(const char* a, const char* b, std::uint32_t n);
int kz_stricmp(const char* a, const char* b);

// The length of the common beginning, with and without regard to case.
int strccomm(const char* a, const char* b);
int strcicomm(const char* a, const char* b);

/// Copies `len` bytes with NULs turned into blanks, and terminates.
void bin2str(char* dst, const void* src, int len);
/// Narrows at most `count` - 1 little-endian 16-bit characters; those above 0xff become '?'.
void wide_char_to_multi_byte(char* dst, const unsigned char* src, int count);
void memdowncase(unsigned char* buf, int len);
const unsigned char* kz_memmem(const unsigned char* data, int datalen, const unsigned char* pat, int patlen);

// These move `p`: over blanks and control characters, over all others, and up to the next `c`.
void whitespaces(const char*& p);
void non_whitespaces(const char*& p);
bool waitforchar(const char*& p, char c);

// Exactly 2, 4 or 8 hexadecimal digits.
bool hexb_ex(std::uint8_t& v, const char* s);
bool hexw_ex(std::uint16_t& v, const char* s);
bool hexd_ex(std::uint32_t& v, const char* s);

// These write 2, 4, 8 or 16 digits and no terminator, and return the position behind them.
char* mkhexb(char* buf, std::uint8_t v);
char* mkhexw(char* buf, std::uint16_t v);
char* mkhexd(char* buf, std::uint32_t v);
char* mkhexq(char* buf, std::uint64_t v);

} // namespace vexmir
