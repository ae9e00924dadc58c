// What a freestanding program needs of the C library, and printing on the firmware's console.
#pragma once

#include <stdarg.h>
#include <stddef.h>

void* memcpy(void* to, const void* from, size_t size);
void* memset(void* to, int byte, size_t size);
int memcmp(const void* a, const void* b, size_t size);
size_t strlen(const char* text);
int strcmp(const char* a, const char* b);

/// Knows %c, %s, %d, %u, %x and %%, with a width and the flags '0' and '-'. Returns the length stored.
size_t format_text(char* buffer, size_t size, const char* format, va_list arguments);

/// Prints at most 255 characters on the screen, which understands VT100 sequences.
__attribute__((format(printf, 1, 2))) void print(const char* format, ...);
