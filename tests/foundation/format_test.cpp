#include "formatted.h"

#include "foundation/array.h"
#include "foundation/format.h"
#include "foundation/values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace vexmir {
namespace {

template <typename T>
void expectLikeTheCLibrary(const std::string& fmt, T value) {
    char expected[512];
    std::snprintf(expected, sizeof expected, fmt.c_str(), value);
    EXPECT_EQ(formatted(fmt.c_str(), value), expected) << fmt;
}

TEST(Format, AgreesWithTheCLibrary) {
    using namespace std::string_literals;
    for (const char* shape : {"", "8", "-8", "08", "+", " ", "+08", ".3", "12.5", "-+12.5", "1"})
        for (const char conversion : "diuoxX"s)
            for (const int value : {0, 7, -7, 0xabcdef, INT_MAX, INT_MIN})
                expectLikeTheCLibrary("<%"s + shape + conversion + ">", value);
    for (const char* shape : {"", ".0", ".2", "12.3", "-12.3", "012.3", "-012.3", "+", " .1"})
        for (const double value : {0.0, 1.05, -3.14159, 0.001, 9.9999999, 123456789.123, 1e22, -1e300})
            expectLikeTheCLibrary("<%"s + shape + "f>", value);
    for (const char* fmt : {"%s|", "%7s|", "%-7s|", "%2s|", "%.2s|", "%2.3s|", "%.9s|"})
        expectLikeTheCLibrary(fmt, "four");
}

TEST(Format, HasItsOwnConversionsAndRules) {
    const std::uint64_t wide = 0x10000001f;
    const std::int64_t least = INT64_MIN;
    const String withNul(std::string_view("a\0b", 3));
    const Object* nothing = nullptr;
    const std::pair<std::string, const char*> cases[] = {
        {formatted("%qx %016qX", &wide, &wide), "10000001f 000000010000001F"},
        {formatted("%qd %qu", &least, &least), "-9223372036854775808 9223372036854775808"},
        {formatted("%b %08b", 5, 5), "101 00000101"},
        {formatted("[%9y]", &withNul), "[a b]"},
        {formatted("%8y %s", nothing, nothing), "  (null) (null)"},
        {formatted("%-08x|%.0d|%#lx", 0x1f, 0, 255), "0000001f|0|ff"},
        {formatted("%10.2s|%*d|%.*d", "abcdefgh", -5, 1, 3, 1), "  abcdefgh|1|001"},
        {formatted("%.0f %.0f %.20f", 2.5, 2.4, 0.5), "3 2 0.5000000000000000"},
        {formatted("%f %f", -INFINITY, NAN), "-inf nan"},
        {formatted("a%wzb%k%5c%5%%d%0", 'c', 1), "abc%1"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Format, StoresWhatFitsAndCountsTheRest) {
    char buffer[8] = "#######";
    int counted = 0;
    const String object("object");
    EXPECT_EQ(kz_snprintf(buffer, 0, "%y", &object), 0);
    EXPECT_EQ(kz_snprintf(buffer, -1, "%d", 1), 0);
    EXPECT_STREQ(buffer, "#######");
    EXPECT_EQ(kz_snprintf(buffer, 5, "%d%y%n", 123456, &object, &counted), 4);
    EXPECT_EQ(std::string(buffer, 7), std::string("1234\0##", 7));
    EXPECT_EQ(counted, 6);
    EXPECT_EQ(kz_snprintf(buffer, 5, "%99999999999999d%*s", 1, INT_MAX, ""), 4);

    testing::internal::CaptureStdout();
    EXPECT_EQ(kz_printf("%1500d", 1), 1023);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(1023, ' '));
}

TEST(Format, AnAllocatedTextHoldsAWholeObject) {
    char* result = nullptr;
    for (const int length : {1, 252, 253, 254, 5000}) {
        Array list(true);
        list.insert(new String('x', length));
        ASSERT_EQ(kz_asprintf(&result, "%y!", &list), length + 3);
        EXPECT_EQ(result, '(' + std::string(length, 'x') + ")!");
        std::free(result);
    }
    EXPECT_EQ(kz_asprintf(&result, "%s", ""), 0);
    EXPECT_EQ(result, nullptr);
}

TEST(Format, ObjectsPrintThemselves) {
    EXPECT_EQ(text(Pointer(nullptr)), "Object-DAT\\00");
    EXPECT_EQ(text(SInt(-1)) + text(UInt(-1)), "-14294967295");
    EXPECT_EQ(text(SInt64(-1)) + text(UInt64(-1)), "-118446744073709551615");
    EXPECT_EQ(text(KeyValue(new Float(1.5), nullptr)), "[Key: 1.500000; Value: (null)]");
}

} // namespace
} // namespace vexmir
