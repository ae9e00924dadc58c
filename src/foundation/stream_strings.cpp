/*
 * Converts strings between malloc blocks and three stream forms: ended by a NUL, led by a length
 * byte, or led by a 16-bit length. The readers gather the text in a std::string and allocate the
 * result last through one shared helper, so a read that throws leaves no block behind.
 */
#include "foundation/stream_strings.h"

#include "foundation/assertion.h"
#include "foundation/endianess.h"
#include "foundation/exception.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vexmir {
namespace {

char* allocatedCopy(const std::string& text) {
    void* copy = std::malloc(text.size() + 1);
    if (!copy)
        throw std::bad_alloc();
    return static_cast<char*>(std::memcpy(copy, text.c_str(), text.size() + 1));
}

template <typename T>
T readLittleEndian(Stream* s) {
    std::uint8_t bytes[sizeof(T)];
    s->readx(bytes, sizeof bytes);
    return load_le<T>(bytes);
}

/// A length and that many characters, each one `Unit` wide.
template <typename Unit>
char* readCounted(Stream* s) {
    // The length comes first and sizes the text: 02 00 41 00 42 00 read with 16-bit units gives
    // "AB".
    std::string text(readLittleEndian<Unit>(s), '\0');
    for (char& c : text)
        c = static_cast<char>(readLittleEndian<Unit>(s));
    return allocatedCopy(text);
}

} // namespace

char* getstrz(Stream* s) {
    constexpr std::size_t kLongest = 1023;
    std::string text;
    // The read precedes the size test, so after 1023 characters one more byte is consumed, which
    // is the NUL of a string of exactly that length.
    for (char c; (c = readLittleEndian<char>(s)) != '\0' && text.size() < kLongest;)
        text += c;
    return allocatedCopy(text);
}

void putstrz(Stream* s, const char* str) { s->writex(str, std::strlen(str) + 1); }

char* getstrp(Stream* s) { return readCounted<std::uint8_t>(s); }

void putstrp(Stream* s, const char* str) {
    // A length of 256 would narrow to 0 in the length byte.
    KZ_ASSERT(std::strlen(str) <= UINT8_MAX);
    const auto length = static_cast<std::uint8_t>(std::strlen(str));
    s->writex(&length, 1);
    s->writex(str, length);
}

char* getstrw(Stream* s) { return readCounted<std::uint16_t>(s); }

void putstrw(Stream*, const char*) { throw new NotImplementedException(); }

char* fgetstrz(File* f) {
    const FileOffset start = f->tell();
    std::string text;
    char piece[64];
    while (const unsigned count = f->read(piece, sizeof piece)) {
        const std::size_t length = strnlen(piece, count);
        text.append(piece, length);
        // The block may reach beyond the NUL, so the position goes back to just behind it: "ab"
        // starting at 10 leaves the file at 13.
        if (length < count) {
            f->seek(start + text.size() + 1);
            break;
        }
    }
    return allocatedCopy(text);
}

} // namespace vexmir
