#include "foundation/endianess.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

TEST(Endianess, IntegersInBothOrders) {
    const std::uint8_t bytes[] = {0xfe, 0x34, 0x56, 0x78, 0x80, 0, 0, 1};
    const struct {
        int size;
        Endianess order;
        std::uint64_t value;
    } cases[] = {
        {1, BigEndian, 0xfe},
        {2, BigEndian, 0xfe34},
        {2, LittleEndian, 0x34fe},
        {4, BigEndian, 0xfffffffffe345678},
        {4, LittleEndian, 0x785634fe},
        {8, BigEndian, 0xfe34567880000001},
        {8, LittleEndian, 0x01000080785634fe},
    };
    for (const auto& [size, order, value] : cases) {
        EXPECT_EQ(createHostInt64(bytes, size, order), value);
        std::vector<std::uint8_t> written(size);
        createForeignInt64(written.data(), value, size, order);
        EXPECT_EQ(written, std::vector(bytes, bytes + size));
    }
}

TEST(Endianess, ARecordFollowsItsDescriptor) {
    struct {
        char name[2];
        std::uint16_t half;
        std::uint32_t word;
        std::uint64_t wide;
    } record{};
    std::memcpy(&record, "ab\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x8b\x0c\x0d\x0e", sizeof record);
    const char descriptor[] = {2, FieldInt16, FieldInt32, FieldInt64, 0};
    createHostStructx(&record, sizeof record, descriptor, BigEndian);
    EXPECT_EQ(std::string(record.name, 2), "ab");
    EXPECT_EQ(record.half, 0x0102);
    EXPECT_EQ(record.word, 0x03040506u);
    EXPECT_EQ(record.wide, 0x0708090a8b0c0d0eu);

    for (const unsigned wrongSize : {12, 20})
        EXPECT_DEATH(createHostStructx(&record, wrongSize, descriptor, BigEndian), "assertion failed");
}

} // namespace
} // namespace vexmir
