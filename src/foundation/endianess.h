// Byte order: inline loads and stores of a known width, and conversion of integers and whole
// records whose layout is given at run time.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace vexmir {

template <std::integral T>
constexpr T byteswap(T value) {
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(__builtin_bswap16(value));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(__builtin_bswap32(value));
    else
        return static_cast<T>(__builtin_bswap64(value));
}

template <std::integral T, std::endian Order>
T load_ordered(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return Order == std::endian::native ? value : byteswap(value);
}

template <std::integral T, std::endian Order>
void store_ordered(void* bytes, T value) {
    value = Order == std::endian::native ? value : byteswap(value);
    std::memcpy(bytes, &value, sizeof value);
}

template <std::integral T>
T load_be(const void* bytes) {
    return load_ordered<T, std::endian::big>(bytes);
}

template <std::integral T>
T load_le(const void* bytes) {
    return load_ordered<T, std::endian::little>(bytes);
}

template <std::integral T>
void store_be(void* bytes, T value) {
    store_ordered<T, std::endian::big>(bytes, value);
}

template <std::integral T>
void store_le(void* bytes, T value) {
    store_ordered<T, std::endian::little>(bytes, value);
}

enum Endianess : int { BigEndian = 0, LittleEndian = 1 };

/// `size` is 1, 2 or 4.
std::uint32_t createHostInt(const void* buf, int size, Endianess e);
/// `size` may also be 8; the result of a smaller one is sign-extended from 32 bits.
std::uint64_t createHostInt64(const void* buf, int size, Endianess e);
void createForeignInt(void* buf, int value, int size, Endianess e);
void createForeignInt64(void* buf, std::uint64_t value, int size, Endianess e);

// A record's descriptor is a NUL-terminated string with one byte for each field: one of these for
// an integer, or a count from 1 to 127 for bytes that stay as they are.
inline constexpr char FieldInt8 = '\x81', FieldInt16 = '\x82', FieldInt32 = '\x84', FieldInt64 = '\x88';

/// Converts a record to host order in place. Unless `bufsize` is 0, the fields must add up to it.
void createHostStructx(void* buf, unsigned bufsize, const char* desc, Endianess e);

} // namespace vexmir
