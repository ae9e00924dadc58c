/*
 * Parses numbers, translates between raw bytes and backslash escapes, compares and copies texts,
 * and converts to and from hexadecimal digits. Comparisons and common beginnings share one loop,
 * which takes a folding function to choose whether case counts. The fixed-width hexadecimal calls
 * share two templates that take the digit count from the integer type. Escaping and unescaping use
 * the same pair of tables in opposite directions. No state is kept between calls.
 */
#include "foundation/strtools.h"

#include "foundation/endianess.h"
#include "foundation/object.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace vexmir {
namespace {

using namespace std::string_view_literals;

// The bytes that have a letter of their own after a backslash, and those letters.
constexpr auto kEscapedBytes = "\0\a\b\t\n\v\f\r\x1b\\"sv;
// Matched with kEscapedBytes by position, so a new escape needs an entry at the same place in
// both. The sv suffix keeps the NUL that begins the bytes, where a plain C string would end.
constexpr auto kEscapeLetters = "0abtnvfre\\"sv;

struct BaseSuffix {
    char letter;
    int base;
};
constexpr BaseSuffix kBaseSuffixes[] = {{'b', 2}, {'d', 10}, {'h', 16}, {'o', 8}};

/// Works out the base of a number without "0x", and drops its suffix letter.
int takeBase(std::string_view& digits, int defaultbase) {
    for (const auto [letter, base] : kBaseSuffixes) {
        if (!digits.ends_with(letter))
            continue;
        // The letter's value as a digit decides: 'b' is 11, so "1b" is 0x1b when the default base
        // is 16, but binary 1 when it is 10.
        const bool isDigit = letter - 'a' + 10 < defaultbase;
        if (isDigit)
            return defaultbase;
        digits.remove_suffix(1);
        return base;
    }
    // Reached only without a suffix letter: with default base 10, "010" is 8 but "010d" is 10.
    return digits.starts_with('0') ? 8 : defaultbase;
}

// The order matters: a character in `special` just gets a backslash, even if the table or the
// hexadecimal form would cover it too. Byte 0x01 is in neither list and becomes \x01.
std::string escaped(unsigned char byte, std::string_view special, bool bit7) {
    const char c = static_cast<char>(byte);
    if (special.find(c) != special.npos)
        return {'\\', c};
    if (const auto known = kEscapedBytes.find(c); known != kEscapedBytes.npos)
        return {'\\', kEscapeLetters[known]};
    if (byte >= 0x20 && (byte < 0x80 || !bit7))
        return {c};
    std::string hex = "\\x..";
    mkhexb(&hex[2], byte);
    return hex;
}

/// Decodes what follows a backslash and moves `s` past it; -1 when it stands for nothing.
int takeEscape(const char*& s) {
    if (!*s)
        return -1;
    const char letter = *s++;
    if (letter == 'x') {
        std::uint8_t byte = 0;
        // hexb_ex stops at the first character that is no digit, so it does not read past the
        // terminator, and strnlen bounds the skip in the same way. A malformed \xg1z loses both
        // characters after the x and continues at z.
        const bool valid = hexb_ex(byte, s);
        s += strnlen(s, 2);
        return valid ? byte : -1;
    }
    if (const auto known = kEscapeLetters.find(letter); known != kEscapeLetters.npos)
        return kEscapedBytes[known];
    return letter == '"' ? letter : -1;
}

using Fold = signed char (*)(char);
signed char asItIs(char c) { return static_cast<signed char>(c); }
// tolower is defined only for unsigned char values and EOF, so a negative char must be cast first.
signed char lowered(char c) { return static_cast<signed char>(std::tolower(static_cast<unsigned char>(c))); }

// Gives 0 if either text is null. Testing a[n] for the end is enough, since a terminator in `b`
// differs from any character of `a` that is not one.
std::uint32_t commonLength(const char* a, const char* b, std::uint32_t limit, Fold fold) {
    std::uint32_t n = 0;
    while (a && b && n < limit && a[n] && fold(a[n]) == fold(b[n]))
        ++n;
    return n;
}

int compareTexts(const char* a, const char* b, std::uint32_t limit, Fold fold) {
    if (!a || !b)
        return threeWay(a != nullptr, b != nullptr);
    const std::uint32_t n = commonLength(a, b, limit, fold);
    // This must come before a[n] is read again, because a block of `limit` bytes need not have a
    // terminator.
    if (n == limit)
        return 0;
    // A text that has ended sorts before a longer one. Comparing the signed values here would put
    // byte 0xff, which is -1, before the terminator.
    return a[n] && b[n] ? threeWay(fold(a[n]), fold(b[n])) : threeWay(a[n] != '\0', b[n] != '\0');
}

template <typename T>
bool readHex(T& v, const char* s) {
    // The result is gathered apart, so `v` keeps its old value when a digit is bad. "1f" gives 1,
    // then 1 * 16 + 15 = 31.
    T value = 0;
    for (std::size_t i = 0; i < 2 * sizeof(T); ++i) {
        const int digit = hexdigit(s[i]);
        if (digit < 0)
            return false;
        value = static_cast<T>(value << 4 | digit);
    }
    v = value;
    return true;
}

template <typename T>
char* writeHex(char* buf, T v) {
    // The highest digit comes first: a byte 0x1f is shifted by 4 and then by 0, giving '1' and
    // 'f'.
    for (int shift = 8 * sizeof(T) - 4; shift >= 0; shift -= 4)
        *buf++ = "0123456789abcdef"[v >> shift & 0xf];
    return buf;
}

} // namespace

int hexdigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// With default base 10, "101b+1" is cut at the '+', the b selects base 2, `v` becomes 5 and `str`
// stops at the '+'. A digit too large for the base, as in "08", fails and leaves `v` alone.
bool bnstr(const char*& str, std::uint64_t& v, int defaultbase) {
    const char* end = str + std::strcspn(str, "+-*/%()[] \t#.,:;");
    std::string_view digits(str, end);
    int base = 16;
    if (digits.starts_with("0x")) {
        digits.remove_prefix(2);
        str += 2;
    } else {
        base = takeBase(digits, defaultbase);
    }
    if (digits.empty())
        return false;

    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = hexdigit(c);
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
    }
    v = value;
    str = end;
    return true;
}

bool bnstr(const char*& str, std::uint32_t& v, int defaultbase) {
    std::uint64_t wide = 0;
    if (!bnstr(str, wide, defaultbase))
        return false;
    // Only the low 32 bits are kept, so 0x100000001 gives 1.
    v = static_cast<std::uint32_t>(wide);
    return true;
}

int escape_special(char* result, int resultmaxlen, const void* s, int len, const char* specialchars,
                   bool bit7) {
    if (!s || resultmaxlen < 1)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(s);
    // One byte is set aside for the terminator. Each copy below is limited to what remains of the
    // room, so `count` cannot pass it.
    const int room = resultmaxlen - 1;
    int count = 0;
    for (int i = 0; i < len && count < room; ++i)
        count +=
            int(escaped(bytes[i], specialchars ? specialchars : "", bit7).copy(result + count, room - count));
    result[count] = '\0';
    return count;
}

int escape_special_str(char* result, int resultmaxlen, const char* s, const char* specialchars, bool bit7) {
    return escape_special(result, resultmaxlen, s, s ? int(std::strlen(s)) : 0, specialchars, bit7);
}

int unescape_special(void* result, int resultmaxlen, const char* s) {
    int count = 0;
    while (s && *s && count < resultmaxlen) {
        const unsigned char c = *s++;
        // Decoded bytes are 0 to 255 and a dropped escape is -1, so an escaped NUL is stored while
        // a dropped one takes no room.
        if (const int byte = c == '\\' ? takeEscape(s) : c; byte >= 0)
            static_cast<unsigned char*>(result)[count++] = byte;
    }
    return count;
}

int unescape_special_str(char* result, int resultmaxlen, const char* s) {
    if (resultmaxlen < 1)
        return 0;
    const int count = unescape_special(result, resultmaxlen - 1, s);
    result[count] = '\0';
    return count;
}

char* kz_strdup(const char* s) { return s ? strdup(s) : nullptr; }

char* kz_strndup(const char* s, std::uint32_t n) { return s ? strndup(s, n) : nullptr; }

int kz_strncpy(char* dst, const char* src, std::uint32_t n) {
    if (n == 0)
        return 0;
    // With `n` 4, "hello" becomes "hel" and the result is 3. The counted part holds no NUL, so
    // bin2str has nothing to replace and only adds the terminator.
    const int count = static_cast<int>(strnlen(src, n - 1));
    bin2str(dst, src, count);
    return count;
}

int kz_strncmp(const char* a, const char* b, std::uint32_t n) { return compareTexts(a, b, n, asItIs); }
int kz_strnicmp(const char* a, const char* b, std::uint32_t n) { return compareTexts(a, b, n, lowered); }
int kz_stricmp(const char* a, const char* b) { return kz_strnicmp(a, b, UINT32_MAX); }

int strccomm(const char* a, const char* b) { return int(commonLength(a, b, UINT32_MAX, asItIs)); }
int strcicomm(const char* a, const char* b) { return int(commonLength(a, b, UINT32_MAX, lowered)); }

// `dst` needs room for `len` + 1 bytes. A negative `len` gives an empty text.
void bin2str(char* dst, const void* src, int len) {
    const auto* bytes = static_cast<const char*>(src);
    *std::replace_copy(bytes, bytes + std::max(len, 0), dst, '\0', ' ') = '\0';
}

// `count` is the room in `dst` with the terminator, so nothing is written when it is below 1. A
// zero character ends the text early.
void wide_char_to_multi_byte(char* dst, const unsigned char* src, int count) {
    if (count < 1)
        return;
    for (; count > 1; --count, src += 2) {
        const auto wide = load_le<std::uint16_t>(src);
        if (wide == 0)
            break;
        *dst++ = wide > 0xff ? '?' : static_cast<char>(wide);
    }
    *dst = '\0';
}

// Changes ASCII letters only, whatever the locale.
void memdowncase(unsigned char* buf, int len) {
    for (int i = 0; i < len; ++i)
        if (buf[i] >= 'A' && buf[i] <= 'Z')
            buf[i] += 'a' - 'A';
}

// An empty pattern is found at `data`, unless the data is empty too, which gives null.
const unsigned char* kz_memmem(const unsigned char* data, int datalen, const unsigned char* pat, int patlen) {
    const unsigned char* end = data + std::max(datalen, 0);
    const unsigned char* found = std::search(data, end, pat, pat + std::max(patlen, 0));
    return found == end ? nullptr : found;
}

void whitespaces(const char*& p) {
    // Without the cast, bytes from 0x80 up would count as blanks where char is signed.
    while (*p && static_cast<unsigned char>(*p) <= ' ')
        ++p;
}

void non_whitespaces(const char*& p) {
    while (static_cast<unsigned char>(*p) > ' ')
        ++p;
}

bool waitforchar(const char*& p, char c) {
    while (*p && *p != c)
        ++p;
    // At the terminator this is false, and `p` stays there.
    return *p == c;
}

bool hexb_ex(std::uint8_t& v, const char* s) { return readHex(v, s); }
bool hexw_ex(std::uint16_t& v, const char* s) { return readHex(v, s); }
bool hexd_ex(std::uint32_t& v, const char* s) { return readHex(v, s); }

char* mkhexb(char* buf, std::uint8_t v) { return writeHex(buf, v); }
char* mkhexw(char* buf, std::uint16_t v) { return writeHex(buf, v); }
char* mkhexd(char* buf, std::uint32_t v) { return writeHex(buf, v); }
char* mkhexq(char* buf, std::uint64_t v) { return writeHex(buf, v); }

} // namespace vexmir
