// The values of literals whose shape the scanner has already checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmir {

/// Wraps modulo 2^64.
std::int64_t integer_literal(std::string_view digits, int base);

/// Resolves the escapes in the text between double quotes. Nothing if a \x has a wrong digit.
std::optional<std::string> string_literal(std::string_view text);

} // namespace vexmir
