#include "foundation/endianess.h"

#include "foundation/assertion.h"

namespace vexmir {
namespace {

constexpr Endianess kHostOrder = std::endian::native == std::endian::big ? BigEndian : LittleEndian;

template <typename T>
T load(const void* buf, Endianess e) {
    KZ_ASSERT(e == BigEndian || e == LittleEndian);
    return e == BigEndian ? load_be<T>(buf) : load_le<T>(buf);
}

template <typename T>
void store(void* buf, T value, Endianess e) {
    if (e == BigEndian)
        store_be(buf, value);
    else if (e == LittleEndian)
        store_le(buf, value);
}

} // namespace

std::uint32_t createHostInt(const void* buf, int size, Endianess e) {
    KZ_ASSERT(size == 1 || size == 2 || size == 4);
    switch (size) {
    case 1: return load<std::uint8_t>(buf, e);
    case 2: return load<std::uint16_t>(buf, e);
    default: return load<std::uint32_t>(buf, e);
    }
}

std::uint64_t createHostInt64(const void* buf, int size, Endianess e) {
    if (size == 8)
        return load<std::uint64_t>(buf, e);
    return static_cast<std::int32_t>(createHostInt(buf, size, e));
}

void createForeignInt(void* buf, int value, int size, Endianess e) {
    KZ_ASSERT(size == 1 || size == 2 || size == 4);
    switch (size) {
    case 1: return store<std::uint8_t>(buf, value, e);
    case 2: return store<std::uint16_t>(buf, value, e);
    default: return store<std::uint32_t>(buf, value, e);
    }
}

void createForeignInt64(void* buf, std::uint64_t value, int size, Endianess e) {
    if (size <= 4)
        createForeignInt(buf, static_cast<int>(value), size, e);
    else
        store(buf, value, e);
}

void createHostStructx(void* buf, unsigned bufsize, const char* desc, Endianess e) {
    constexpr unsigned kIsInteger = 0x80;
    unsigned offset = 0;
    for (; *desc; ++desc) {
        const unsigned field = static_cast<unsigned char>(*desc);
        const int width = static_cast<int>(field & ~kIsInteger);
        KZ_ASSERT(bufsize == 0 || offset + width <= bufsize);
        if (field & kIsInteger) {
            std::uint8_t* bytes = static_cast<std::uint8_t*>(buf) + offset;
            createForeignInt64(bytes, createHostInt64(bytes, width, e), width, kHostOrder);
        }
        offset += width;
    }
    KZ_ASSERT(bufsize == 0 || offset == bufsize);
}

} // namespace vexmir
