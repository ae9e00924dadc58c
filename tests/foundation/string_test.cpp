#include "formatted.h"
#include "support/outcome.h"

#include "foundation/array.h"
#include "foundation/strtools.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

namespace vexmir {
namespace {

using namespace std::string_view_literals;

TEST(String, EditsClampTheirRanges) {
    const std::pair<std::function<void(String&)>, std::string_view> cases[] = {
        {[](String& s) { s.del(-2, 3); }, "anana"},
        {[](String& s) { s.del(4, INT_MAX); }, "bana"},
        {[](String& s) { s.del(6, 1), s.del(1, -1), s.crop(10), s.crop(-1); }, "banana"},
        {[](String& s) { s.crop(3), s += '\0', s.append(s); }, "ban\0ban\0"sv},
        {[](String& s) { s.insert(s, 2); }, "babanananana"},
        {[](String& s) { EXPECT_EQ(s.replace("a", "aa"), 3); }, "baanaanaa"},
        {[](String& s) { EXPECT_EQ(s.replace("a", "", 2, 1), 1); }, "banna"},
        {[](String& s) { s.replace("", "-"), s.replace("", "+", 0, 2); }, "++banana"},
        {[](String& s) { s.translate("aan", "xyz"), s.transformCase(StringCaseUpper); }, "BYZYZY"},
        {[](String& s) { EXPECT_EQ(s.subString(2, 100, s), 4); }, "nana"},
        {[](String& s) { EXPECT_EQ(s.subString(6, 1, s), 0); }, ""},
    };
    for (const auto& [edit, expected] : cases) {
        String s("banana");
        edit(s);
        EXPECT_EQ(s.view(), expected);
    }
    EXPECT_THROW(String("ab").insert("x", 3), MsgException);
}

// A guest chooses the length of a path. Moving the rest for each separator would take many minutes.
TEST(String, ReplacesTextOfTheSameLengthInPlace) {
    constexpr int kLength = 4 << 20;
    String path('\\', kLength);
    EXPECT_EQ(path.replace("\\", "/"), kLength);
    EXPECT_EQ(path.view().find_first_not_of('/'), std::string_view::npos);
}

TEST(String, OrdersBySignedBytesThenLength) {
    const String ascending[] = {String(BuildCtorArg{}), "", "\x80", "AB", "ab", "abc"};
    for (const String& a : ascending)
        for (const String& b : ascending)
            EXPECT_EQ(a.compareTo(&b), threeWay(&a, &b)) << a.view() << " " << b.view();
    EXPECT_EQ(String("abc").compare("abd", 2), 0);
    EXPECT_LT(String("ab").compare("abd", 3), 0);
    EXPECT_EQ(IString("ABC").compare("abc"), 0);
    EXPECT_FALSE(IString().instanceOf(OBJID_STRING));
}

TEST(String, SearchesInBothDirections) {
    const IString s("abCabc");
    const struct {
        const char* pattern;
        int pos, first, last;
    } cases[] = {{"bc", -1, 1, 4}, {"bc", 1, 1, 1},  {"bc", 3, 4, 1},  {"bc", 5, -1, 4},
                 {"c", 1, 2, -1},  {"c", 6, -1, -1}, {"x", 0, -1, -1}, {"abcabca", -1, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.findFirstString(c.pattern, c.pos), c.first) << c.pattern << c.pos;
        EXPECT_EQ(s.findLastString(c.pattern, c.pos), c.last) << c.pattern << c.pos;
    }
}

TEST(String, SplitsEvenIntoItself) {
    String left, path("a/b/c");
    EXPECT_TRUE(path.leftSplit('/', left, path));
    EXPECT_EQ(text(left + "|" + path), "a|b/c");
    EXPECT_TRUE(String("a/b/c").rightSplit('/', left, path));
    EXPECT_EQ(text(left + "|" + path), "a/b|c");
    EXPECT_FALSE(left.leftSplit(':', left, path));
    EXPECT_EQ(text(left + "|" + path), "a/b|");
}

TEST(String, MatchesRegularExpressions) {
    Array groups(true);
    EXPECT_FALSE(String("Key=12").regexMatch("^([a-z]+)=", &groups));
    EXPECT_TRUE(IString("Key=12").regexMatch("^([a-z]+)=([0-9]+)(x)?", &groups));
    EXPECT_EQ(text(groups), "(Key,12)");
    EXPECT_EQ(thrownBy([] { String().regexMatch("("); }), "EINVAL");
}

TEST(StringTools, NumberSyntax) {
    constexpr auto none = std::nullopt;
    const struct {
        const char* text;
        int base;
        std::optional<std::uint64_t> value;
        const char* rest = "";
    } cases[] = {
        {"0x1F+1", 10, 31, "+1"}, {"101b", 10, 5},    {"777o", 10, 511}, {"099d", 10, 99},
        {"ffh,", 10, 255, ","},   {"017", 10, 15},    {"0", 10, 0},      {"12 34", 10, 12, " 34"},
        {"10b", 16, 267},         {"010b", 16, 267},  {"1fh", 16, 31},   {"18446744073709551617", 10, 1},
        {"", 10, none},           {"0x", 10, none},   {"08", 10, none},  {"0ff", 16, none},
        {"-5", 10, none},         {"12ab", 10, none}, {"h", 10, none},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        std::uint64_t value = 0;
        ASSERT_EQ(bnstr(cursor, value, c.base), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_STREQ(cursor, c.rest);
        }
    }
}

TEST(StringTools, EscapesSurviveARoundTripAndRespectTheRoom) {
    String everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    String copy = everyByte;
    copy.escape("\"", true);
    copy.unescape();
    EXPECT_EQ(copy.view(), everyByte.view());

    char out[32];
    escape_special_str(out, sizeof out, "a\n\x01\\\"\xe9", "\"", false);
    EXPECT_STREQ(out, "a\\n\\x01\\\\\\\"\xe9");
    EXPECT_EQ(escape_special_str(out, 4, "\x01", nullptr, true), 3);
    EXPECT_STREQ(out, "\\x0");
    for (const char* cutShort : {"a\\x41\\q\\n", "aA\n\\", "aA\n\\x4"}) {
        unescape_special_str(out, sizeof out, cutShort);
        EXPECT_STREQ(out, "aA\n");
    }
}

TEST(StringTools, Toolbox) {
    char out[17] = {};
    EXPECT_EQ(kz_strncpy(out, "abcdef", 4), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_LT(kz_strncmp("a", "a\x80", 9), 0);
    EXPECT_LT(kz_strncmp("a\x80", "ab", 9), 0);
    EXPECT_LT(kz_stricmp(nullptr, ""), 0);
    EXPECT_EQ(kz_strnicmp("ABx", "aby", 2), 0);
    EXPECT_EQ(strcicomm("Hello", "hELp"), 3);

    const unsigned char wide[] = {'a', 0, 0x34, 0x12, 'b', 0, 'c', 0};
    wide_char_to_multi_byte(out, wide, 4);
    EXPECT_STREQ(out, "a?b");
    EXPECT_EQ(kz_memmem(wide, 8, wide + 5, 2), wide + 5);
    EXPECT_EQ(kz_memmem(wide, 6, wide + 5, 2), nullptr);

    std::uint32_t word = 0;
    mkhexq(out, 0x0123456789abcdef);
    EXPECT_TRUE(hexd_ex(word, out + 8));
    EXPECT_EQ(word, 0x89abcdef);
    EXPECT_FALSE(hexd_ex(word, out + 9));
}

} // namespace
} // namespace vexmir
