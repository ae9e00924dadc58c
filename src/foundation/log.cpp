#include "foundation/log.h"

#include "foundation/format.h"
#include "foundation/sys_process.h"

namespace vexmir {
namespace {

void printLine(const char* unit, const char* level, const char* fmt, std::va_list args) {
    char text[kFormatBufferSize];
    kz_vsnprintf(text, sizeof text, fmt, args);
    kz_printf("[%s] %s%s", unit, level, text);
}

} // namespace

void Log::info(const char* fmt, ...) const {
    std::va_list args;
    va_start(args, fmt);
    printLine(mUnit, "", fmt, args);
    va_end(args);
}

void Log::warning(const char* fmt, ...) const {
    std::va_list args;
    va_start(args, fmt);
    printLine(mUnit, "<Warning> ", fmt, args);
    va_end(args);
}

void Log::fatal(const char* fmt, ...) const {
    std::va_list args;
    va_start(args, fmt);
    printLine(mUnit, "<Error> ", fmt, args);
    va_end(args);
    sys_exit(1);
}

} // namespace vexmir
