#include "foundation/format.h"

#include "foundation/object.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace vexmir {
namespace {

/// Stores the characters that fit and counts them all.
class Output {
public:
    explicit Output(std::span<char> buffer) : mBuffer(buffer) {}

    std::size_t count() const { return mCount; }

    void put(std::string_view text) {
        text.copy(room().data(), room().size());
        mCount += text.size();
    }

    /// A negative `times` counts as 0.
    void repeat(char c, std::int64_t times) {
        const auto n = static_cast<std::size_t>(std::max<std::int64_t>(times, 0));
        std::fill_n(room().begin(), std::min(n, room().size()), c);
        mCount += n;
    }

    void put(const Object& object) { mCount += object.toString(room().data(), int(room().size())); }

    /// Terminates the text and returns its stored length.
    int finish() {
        if (mBuffer.empty())
            return 0;
        const std::size_t length = std::min(mCount, mBuffer.size() - 1);
        mBuffer[length] = '\0';
        return static_cast<int>(length);
    }

private:
    std::span<char> room() const { return mBuffer.subspan(std::min(mCount, mBuffer.size())); }

    std::span<char> mBuffer;
    std::size_t mCount = 0;
};

enum class Modifier { None, Short, LongLong, LongDouble, PointerTo64 };

struct Directive {
    bool leftJustify = false;
    bool plus = false;
    bool blank = false;
    bool zeroFill = false;
    std::int64_t width = 0;
    std::int64_t precision = -1; // negative: none
    Modifier modifier = Modifier::None;

    std::string_view sign(bool negative) const { return negative ? "-" : plus ? "+" : blank ? " " : ""; }
};

class Formatter {
public:
    Formatter(Output& out, const char* format, std::va_list args) : mOut(out), mFormat(format) {
        va_copy(mArgs, args);
    }
    ~Formatter() { va_end(mArgs); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    void run() {
        while (*mFormat) {
            if (accept('%'))
                convert(parseDirective());
            else
                mOut.repeat(next(), 1);
        }
    }

private:
    /// Never moves past the end of the format.
    char next() { return *mFormat ? *mFormat++ : '\0'; }

    bool accept(char c) { return *mFormat == c && next(); }

    /// Digits or '*'; -1 when there is neither.
    std::int64_t parseCount() {
        if (accept('*'))
            return va_arg(mArgs, int);
        std::int64_t count = -1;
        while (*mFormat >= '0' && *mFormat <= '9')
            count = std::min<std::int64_t>(std::max<std::int64_t>(count, 0) * 10 + (next() - '0'), INT_MAX);
        return count;
    }

    Directive parseDirective() {
        Directive d;
        while (*mFormat && std::strchr("-+ 0#", *mFormat)) {
            const char flag = next();
            d.leftJustify |= flag == '-';
            d.plus |= flag == '+';
            d.blank |= flag == ' ';
            d.zeroFill |= flag == '0';
        }
        d.width = std::max<std::int64_t>(parseCount(), 0);
        if (accept('.'))
            d.precision = parseCount();
        if (accept('h'))
            d.modifier = Modifier::Short;
        else if (accept('l'))
            d.modifier = accept('l') ? Modifier::LongLong : Modifier::None;
        else if (accept('L'))
            d.modifier = Modifier::LongDouble;
        else if (accept('q'))
            d.modifier = Modifier::PointerTo64;
        return d;
    }

    void convert(const Directive& d) {
        switch (next()) {
        case 'd':
        case 'i': putSigned(d); break;
        case 'u': putInteger(d, "", integerArgument<unsigned>(d), 10); break;
        case 'o': putInteger(d, "", integerArgument<unsigned>(d), 8); break;
        case 'x': putInteger(d, "", integerArgument<unsigned>(d), 16); break;
        case 'X': putInteger(d, "", integerArgument<unsigned>(d), 16, true); break;
        case 'b': putInteger(d, "", integerArgument<unsigned>(d), 2); break;
        case 'p': putInteger(d, "", std::uintptr_t(va_arg(mArgs, void*)), 16); break;
        case 'c': mOut.repeat(static_cast<char>(va_arg(mArgs, int)), 1); break;
        case 's': putText(d, va_arg(mArgs, const char*)); break;
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'f': putFixed(d, floatArgument(d)); break;
        case 'y': putObject(d, va_arg(mArgs, const Object*)); break;
        case 'n': storeCount(d); break;
        case 'w': next(); break;
        case '%': mOut.put("%"); break;
        default: break;
        }
    }

    /// `Narrow` decides whether a 32-bit argument is sign-extended.
    template <typename Narrow>
    std::uint64_t integerArgument(const Directive& d) {
        switch (d.modifier) {
        case Modifier::PointerTo64: return *va_arg(mArgs, const std::uint64_t*);
        case Modifier::LongLong: return va_arg(mArgs, unsigned long long);
        default: return va_arg(mArgs, Narrow);
        }
    }

    double floatArgument(const Directive& d) {
        return d.modifier == Modifier::LongDouble ? double(va_arg(mArgs, long double))
                                                  : va_arg(mArgs, double);
    }

    void storeCount(const Directive& d) {
        if (d.modifier == Modifier::Short)
            *va_arg(mArgs, std::int16_t*) = static_cast<std::int16_t>(mOut.count());
        else
            *va_arg(mArgs, std::int32_t*) = static_cast<std::int32_t>(mOut.count());
    }

    /// Sign, zeros and body, with blanks on one side up to the width.
    void putField(const Directive& d, std::string_view sign, std::int64_t zeros, std::string_view body) {
        zeros = std::max<std::int64_t>(zeros, 0);
        const std::int64_t blanks = d.width - std::ssize(sign) - zeros - std::ssize(body);
        mOut.repeat(' ', d.leftJustify ? 0 : blanks);
        mOut.put(sign);
        mOut.repeat('0', zeros);
        mOut.put(body);
        mOut.repeat(' ', d.leftJustify ? blanks : 0);
    }

    void putSigned(const Directive& d) {
        const std::uint64_t bits = integerArgument<int>(d);
        const bool negative = static_cast<std::int64_t>(bits) < 0;
        putInteger(d, d.sign(negative), negative ? -bits : bits, 10);
    }

    void putInteger(Directive d, std::string_view sign, std::uint64_t value, int base, bool upper = false) {
        char digits[64];
        char* end = std::to_chars(digits, std::end(digits), value, base).ptr;
        if (upper)
            std::transform(digits, end, digits, [](char c) { return static_cast<char>(std::toupper(c)); });
        const std::int64_t length = end - digits;
        std::int64_t zeros = std::max<std::int64_t>(d.precision - length, 0);
        if (d.zeroFill) {
            // Unlike printf: the zeros stand in for all blanks, even with "-" or a precision.
            zeros = std::max(zeros, d.width - zeros - length - std::ssize(sign));
            d.width = 0;
        }
        putField(d, sign, zeros, {digits, end});
    }

    void putText(const Directive& d, const char* text) {
        const std::string_view body = text ? text : "(null)";
        // Unlike printf: a width above the precision takes its place, and blanks count against it.
        const std::int64_t limit = std::max(d.precision < 0 ? std::ssize(body) : d.precision, d.width);
        putField(d, "", 0, body.substr(0, limit));
    }

    void putObject(const Directive& d, const Object* object) {
        if (object)
            mOut.put(*object);
        else
            putText(d, nullptr);
    }

    /// Unlike printf, halves round up.
    void putFixed(const Directive& d, double value) {
        constexpr int kDefaultPrecision = 6, kMaxPrecision = 16, kMaxWholeDigits = 311;
        const std::string_view sign = d.sign(value < 0);
        if (!std::isfinite(value))
            return putField(d, sign, 0, std::isnan(value) ? "nan" : "inf");

        const int places = d.precision < 0 ? kDefaultPrecision : std::min<int>(d.precision, kMaxPrecision);
        std::int64_t unit = 1;
        for (int i = 0; i < places; ++i)
            unit *= 10;
        double whole = 0;
        std::int64_t fraction = std::llround(std::modf(std::abs(value), &whole) * double(unit));
        if (fraction >= unit) {
            whole += 1;
            fraction -= unit;
        }

        char text[kMaxWholeDigits + 1 + kMaxPrecision];
        char* end = std::to_chars(text, text + kMaxWholeDigits, whole, std::chars_format::fixed, 0).ptr;
        if (places > 0) {
            // The leading 1 of `unit` keeps the fraction's zeros, and the point then takes its place.
            char* point = end;
            end = std::to_chars(point, std::end(text), unit + fraction).ptr;
            *point = '.';
        }
        const bool zeroFill = d.zeroFill && !d.leftJustify;
        putField(d, sign, zeroFill ? d.width - std::ssize(sign) - (end - text) : 0, {text, end});
    }

    Output& mOut;
    const char* mFormat;
    std::va_list mArgs;
};

} // namespace

int kz_vsnprintf(char* buf, std::uint32_t size, const char* fmt, std::va_list ap) {
    const int room = std::max(static_cast<int>(size), 0);
    Output out(buf ? std::span(buf, room) : std::span<char>());
    Formatter(out, fmt, ap).run();
    return buf ? out.finish() : std::max(room - 1, 0);
}

int kz_vasprintf(char** out, const char* fmt, std::va_list ap) {
    *out = nullptr;
    // An object tells only how much it wrote, not how much it needs: try until there is room to spare.
    for (std::uint32_t size = 256; size <= INT_MAX; size *= 2) {
        char* text = static_cast<char*>(std::malloc(size));
        if (!text)
            break;
        const std::uint32_t length = kz_vsnprintf(text, size, fmt, ap);
        if (length > 0 && length < size - 1) {
            *out = text;
            return static_cast<int>(length);
        }
        std::free(text);
        if (length == 0)
            break;
    }
    return 0;
}

int kz_vfprintf(std::FILE* f, const char* fmt, std::va_list ap) {
    char text[kFormatBufferSize];
    const int length = kz_vsnprintf(text, sizeof text, fmt, ap);
    std::fputs(text, f);
    return length;
}

int kz_vprintf(const char* fmt, std::va_list ap) { return kz_vfprintf(stdout, fmt, ap); }

int kz_snprintf(char* buf, std::uint32_t size, const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int length = kz_vsnprintf(buf, size, fmt, args);
    va_end(args);
    return length;
}

int kz_asprintf(char** out, const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int length = kz_vasprintf(out, fmt, args);
    va_end(args);
    return length;
}

int kz_fprintf(std::FILE* f, const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int length = kz_vfprintf(f, fmt, args);
    va_end(args);
    return length;
}

int kz_printf(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int length = kz_vprintf(fmt, args);
    va_end(args);
    return length;
}

} // namespace vexmir
