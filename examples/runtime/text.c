#include "text.h"

#include "firmware.h"

#include <stdbool.h>

void* memcpy(void* to, const void* from, size_t size) {
    for (size_t i = 0; i < size; i++)
        ((char*)to)[i] = ((const char*)from)[i];
    return to;
}

void* memset(void* to, int byte, size_t size) {
    for (size_t i = 0; i < size; i++)
        ((char*)to)[i] = byte;
    return to;
}

int memcmp(const void* a, const void* b, size_t size) {
    for (const unsigned char *x = a, *y = b; size > 0; x++, y++, size--)
        if (*x != *y)
            return *x - *y;
    return 0;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length])
        length++;
    return length;
}

int strcmp(const char* a, const char* b) { return memcmp(a, b, strlen(a) + 1); }

struct output {
    char *next, *last;
};

static void put(struct output* out, char c, int times) {
    for (; times > 0 && out->next < out->last; times--)
        *out->next++ = c;
}

/// Writes the digits backwards from `end` and returns their start.
static char* digits(char* end, unsigned value, unsigned base) {
    do
        *--end = "0123456789abcdef"[value % base];
    while (value /= base);
    return end;
}

size_t format_text(char* buffer, size_t size, const char* format, va_list arguments) {
    struct output out = {buffer, buffer + size - 1};
    for (; *format; format++) {
        if (*format != '%' || *++format == '%') {
            put(&out, *format, 1);
            continue;
        }
        const bool left = *format == '-';
        format += left;
        const char fill = *format == '0' ? '0' : ' ';
        int width = 0;
        while (*format >= '0' && *format <= '9')
            width = width * 10 + *format++ - '0';

        char scratch[12] = {0};
        char* text = &scratch[sizeof scratch - 1];
        if (*format == 's') {
            text = va_arg(arguments, char*);
        } else if (*format == 'c') {
            *--text = va_arg(arguments, int);
        } else {
            const unsigned value = va_arg(arguments, unsigned);
            const bool negative = *format == 'd' && (int)value < 0;
            text = digits(text, negative ? -value : value, *format == 'x' ? 16 : 10);
            if (negative)
                *--text = '-';
        }

        const int padding = width - (int)strlen(text);
        put(&out, fill, left ? 0 : padding);
        while (*text)
            put(&out, *text++, 1);
        put(&out, ' ', left ? padding : 0);
    }
    *out.next = '\0';
    return out.next - buffer;
}

void print(const char* format, ...) {
    static cell console;
    if (!console)
        console = of_cell(of_finddevice("/chosen"), "stdout", 0);

    char text[256];
    va_list arguments;
    va_start(arguments, format);
    const size_t length = format_text(text, sizeof text, format, arguments);
    va_end(arguments);
    of_call("write", 3, 1, 0, console, text, length);
}
