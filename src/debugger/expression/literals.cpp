#include "debugger/expression/literals.h"

#include "foundation/strtools.h"

#include <algorithm>

namespace vexmir {
namespace {

std::optional<char> escapedByte(char letter) {
    switch (letter) {
    case '"':
    case '\\': return letter;
    case '0': return '\0';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'e': return '\033';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return std::nullopt;
    }
}

} // namespace

std::int64_t integer_literal(std::string_view digits, int base) {
    std::uint64_t value = 0;
    for (const char digit : digits)
        value = value * base + hexdigit(digit);
    return static_cast<std::int64_t>(value);
}

std::optional<std::string> string_literal(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
        } else if (text[++i] == 'x') {
            const std::string_view digits = text.substr(i + 1, 2);
            if (std::ranges::any_of(digits, [](char c) { return hexdigit(c) < 0; }))
                return std::nullopt;
            // Cut short by the closing quote, the escape and what is left of it give nothing.
            if (digits.size() == 2)
                bytes += static_cast<char>(integer_literal(digits, 16));
            i += digits.size();
        } else if (const auto byte = escapedByte(text[i])) {
            bytes += *byte;
        } else {
            bytes += text.substr(i - 1, 2);
        }
    }
    return bytes;
}

} // namespace vexmir
