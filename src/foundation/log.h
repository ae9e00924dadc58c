// Log lines on standard output. A module names its unit once:
//
//     constexpr Log log{"IO/CUDA"};
//     log.fatal("unknown cuda (%02x)!\n", command);    // [IO/CUDA] <Error> unknown cuda (2a)!
//
// Formats are those of kz_printf and bring their own line end.
#pragma once

namespace vexmir {

class Log {
public:
    explicit constexpr Log(const char* unit) : mUnit(unit) {}

    /// "[UNIT] text"
    [[gnu::cold]] void info(const char* fmt, ...) const;
    /// "[UNIT] <Warning> text"
    [[gnu::cold]] void warning(const char* fmt, ...) const;
    /// "[UNIT] <Error> text", then the process ends with status 1.
    [[noreturn, gnu::cold]] void fatal(const char* fmt, ...) const;

private:
    const char* mUnit;
};

} // namespace vexmir
