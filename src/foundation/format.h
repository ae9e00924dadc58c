// The formatter behind all console and log output. It follows printf, with these additions:
//
//     %y    a pointer to an Object, printed by its toString
//     %q    before an integer conversion: the argument is a pointer to a 64-bit value (%qx, %qd)
//     %b    base 2
//
// Integer arguments are 32 bits wide, with "h" or "l" too; only "ll" takes a 64-bit value.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace vexmir {

/// Room for the output of one printing call, terminator included.
inline constexpr std::uint32_t kFormatBufferSize = 1024;

/// Stores at most `size` - 1 characters and a NUL; returns the number of characters stored.
int kz_vsnprintf(char* buf, std::uint32_t size, const char* fmt, std::va_list ap);
int kz_snprintf(char* buf, std::uint32_t size, const char* fmt, ...);

/// Formats into a block from malloc and returns the length. An empty text gives a null `*out`.
int kz_vasprintf(char** out, const char* fmt, std::va_list ap);
int kz_asprintf(char** out, const char* fmt, ...);

// These print at most 1023 characters a call.
int kz_vfprintf(std::FILE* f, const char* fmt, std::va_list ap);
int kz_fprintf(std::FILE* f, const char* fmt, ...);
int kz_vprintf(const char* fmt, std::va_list ap);
int kz_printf(const char* fmt, ...);

} // namespace vexmir
