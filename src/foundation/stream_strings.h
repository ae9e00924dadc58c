// Strings in streams. The readers return a block from malloc, which the caller frees.
#pragma once

#include "foundation/stream.h"

namespace vexmir {

// NUL-terminated; reading keeps at most 1023 characters.
char* getstrz(Stream* s);
void putstrz(Stream* s, const char* str);

// A length byte, then at most 255 characters.
char* getstrp(Stream* s);
void putstrp(Stream* s, const char* str);

/// A 16-bit length and 16-bit characters, little-endian. Only the low bytes are kept.
char* getstrw(Stream* s);
/// Not supported: throws `NotImplementedException`.
void putstrw(Stream* s, const char* str);

/// NUL-terminated, of any length. The end of the file ends the string too.
char* fgetstrz(File* f);

} // namespace vexmir
