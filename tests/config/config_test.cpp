/*
 * Pins down the configuration language and the texts of its errors. Each case feeds a string to a
 * `Registry` as if it were a file and compares the exception's text, with "no exception" standing
 * for success. The values are then read back through the same getters that the program uses. A
 * last test covers wrong use of the registry by code instead of by the file.
 */
#include "support/outcome.h"

#include "config/config_parser.h"
#include "foundation/memory_file.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

using namespace std::string_view_literals;

/// A registry with an integer "n", 7 by default, and a string "_s2" without a default.
struct Registry : ConfigParser {
    Registry() {
        acceptConfigEntryIntDef("n", 7);
        acceptConfigEntryString("_s2", false);
    }

    std::string loadText(std::string_view text) {
        ConstMemMapFile file(text.data(), text.size());
        return thrownBy([&] { load(file); });
    }
};

// Integers may be decimal, octal with a leading 0, or hexadecimal with 0x or a final h. They wrap
// to 32 bits: 4294967297 is 2^32 + 1 and gives 1. A string keeps line ends and # characters, and a
// backslash does not escape the quote after it.
TEST(Config, AcceptsEveryFormOfLine) {
    const struct {
        std::string_view text;
        int n;
        const char* s = nullptr;
    } cases[] = {
        {"", 7},
        {"# n = 1\n\n \t\r\n#", 7},
        {"n=0", 0},
        {"\tn = 0x8000000\r\n", 0x8000000},
        {"n = 300000h# comment", 0x300000},
        {"n = 017 \n", 15},
        {"n = 4294967297", 1},
        {"n = 0xffffffff", -1},
        {"_s2 = \"\"", 7, ""},
        {"_s2=\"a # b\n\\\" # c\nn=1", 1, "a # b\n\\"},
    };
    for (const auto& c : cases) {
        // A new registry each time, because a key may be set only once.
        Registry config;
        ASSERT_EQ(config.loadText(c.text), "no exception") << c.text;
        EXPECT_EQ(config.getConfigInt("n"), c.n) << c.text;
        // A default does not count as having the key. The comparison works because no case sets
        // "n" to 7 explicitly; one that did would fail here.
        EXPECT_EQ(config.haveKey("n"), c.n != 7);
        // An assertion, since reading a string that is not set would throw in the lines below.
        ASSERT_EQ(config.haveKey("_s2"), c.s != nullptr);
        if (c.s) {
            EXPECT_EQ(config.getConfigString("_s2").view(), c.s);
        }
    }
}

TEST(Config, EveryErrorHasItsTextAndLine) {
    const std::pair<std::string_view, const char*> cases[] = {
        {"\n\n1n = 1", "invalid character '1' (31) in line 3."},
        {"\xe9", "invalid character '\xe9' (e9) in line 1."},
        {"#\n\0"sv, "invalid character ' ' (00) in line 2."},
        {"n", "syntax error in line 1."},
        {"\nn = ", "syntax error in line 2."},
        {"n = 1 2", "syntax error in line 1."},
        {"_s2 = \"a\nb\"c", "syntax error in line 2."},
        {"N = 1", "unknown identifier 'N' in line 1."},
        {"n = 1\r\nn = 2", "config entry 'n' is already set in line 2."},
        {"n\n= 1", "'=' expected in line 1."},
        {"n ", "'=' expected in line 1."},
        {"_s2 = 1", "'\"' expected in line 1."},
        {"_s2 =\n\"a\"", "'\"' expected in line 1."},
        {"\n_s2 = \"a\n\n", "unterminated string in line 4 (starts in line 2)."},
        {"n = -1", "integer expected in line 1."},
        {"n = \"1\"", "integer expected in line 1."},
        {"n = 12ab", "integer expected in line 1."},
        {"_s2 = \"\n\"\nn = 1_", "integer expected in line 3."},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(Registry().loadText(text), message) << text;
}

// The required keys "z" and "y" are both missing, and the error names "y" although it was declared
// second. "_s2" is optional, so its absence shows only when it is read.
TEST(Config, MisuseOfTheRegistryIsReported) {
    Registry config;
    config.acceptConfigEntryStringDef("file", "nvram");
    config.acceptConfigEntryInt("z", true);
    config.acceptConfigEntryInt("y", true);
    const std::pair<std::string, const char*> cases[] = {
        {config.loadText(""), "config entry 'y' is not set."},
        {thrownBy([&] { config.acceptConfigEntryString("n", false); }), "duplicate config entry 'n'"},
        {thrownBy([&] { config.getConfigInt("m"); }), "unknown entry 'm'"},
        {thrownBy([&] { config.getConfigString("_s2"); }), "_s2 is not set!"},
        {thrownBy([&] { config.getConfigString("n"); }), "cannot interprete config entry n as string"},
        {thrownBy([&] { config.getConfigInt("file"); }), "cannot interprete config entry file as integer"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

} // namespace
} // namespace vexmir
