// How a test's guest talks to the test: its console is on the screen, so it writes to the NVRAM,
// which is a host file. See guestReport() in support/ppc_process.h.
#pragma once

#include "hardware.h"
#include "text.h"

/// Appends to the report, which holds 8191 characters.
__attribute__((format(printf, 1, 2))) static inline void report(const char* format, ...) {
    enum { NVRAM_SIZE = 8192, NVRAM_STRIDE = 16 };
    const uint32_t nvram = 0x80860000;
    static unsigned length;

    char text[512];
    va_list arguments;
    va_start(arguments, format);
    format_text(text, sizeof text, format, arguments);
    va_end(arguments);

    map_devices();
    for (const char* c = text; *c && length < NVRAM_SIZE - 1; c++)
        write8(nvram + NVRAM_STRIDE * length++, *c);
    write8(nvram + NVRAM_STRIDE * length, 0);
}

/// An unknown instruction. The debugger takes over and, at the end of its input, quits with status 0.
static inline void enter_debugger(void) { __asm__ volatile(".long 0" ::: "memory"); }
