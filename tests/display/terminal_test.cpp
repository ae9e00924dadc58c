/*
 * Writes escape sequences to a terminal of 10 by 4 cells and compares what comes out with tables.
 * expectScreens() is the shared path: it prints a prelude that sets the scene, then the case's
 * input, and checks first the text and then the pixels. The colour tests look at the cells' vcp
 * values instead, whose high byte is the foreground and whose low byte is the background. The last
 * test drives a VT100Display directly, because only there can the bounds change.
 */
#include "display/pictures.h"
#include "display/vt100.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vexmir {
namespace {

/// A console of 10 x 4 cells that really draws.
class Console : public FakeDisplay {
public:
    // 80 x 60 pixels for 10 x 4 cells give a cell of 8 x 15 pixels.
    Console() : FakeDisplay({80, 60, 4, 0, 16, 8, 8, 8, 0, 8}, 10, 4) {
        ConstMemMapFile font = fileOver(ppc_font);
        openVT(10, 4, 0, 0, font);
    }

    /// The rows, parted by '|'.
    std::string text() {
        // The expected strings leave out blanks at the end of a row and empty rows at the end of
        // the screen.
        std::string rows = consoleText();
        std::ranges::replace(rows, '\n', '|');
        return rows;
    }

    // True if fillVT() changes no pixel. The pixels are copied first, as the same buffer is read
    // again after the call. Call this last on a console, once its text has been checked.
    bool screenShowsTheCells() {
        const std::vector shown(pixels().begin(), pixels().end());
        fillVT(0, 0, 0, 0, kDefaultVcp, ' ');
        return std::ranges::equal(shown, pixels());
    }
};

struct Case {
    std::string input;
    const char* expected;
};

/// Each input is written whole and byte by byte. A '*' in it shows where the cursor has got to.
void expectScreens(const std::string& prelude, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // The second round hands over one byte per call, so a sequence must survive being cut at
        // any point. A new console for each round keeps modes, colours and scroll regions from
        // leaking into the next.
        for (const bool split : {false, true}) {
            // Some inputs are 32 KB long, so the trace shows only their first 60 bytes.
            SCOPED_TRACE(testing::PrintToString(c.input.substr(0, 60)) + (split ? " in pieces" : ""));
            Console console;
            console.print(prelude.c_str());
            if (split)
                std::ranges::for_each(c.input, [&](char byte) { console.printf("%c", byte); });
            else
                console.print(c.input.c_str());
            EXPECT_EQ(console.text(), c.expected);
            EXPECT_TRUE(console.screenShowsTheCells());
        }
    }
}

// clang-format off
TEST(Terminal, PrintsWrapsAndObeysControlCharacters) {
    // A tab goes to column 8, or to the last column if there is no further stop. The tenth
    // character wraps at once, so a newline after it leaves an empty row. With wrapping off, the
    // last column is overwritten instead.
    expectScreens("", {
        {"abc\t*", "abc     *"},
        {"\033[?7l\t\t\t*", "         *"},
        {"ab\b\b\b*", "*b"},
        {"ab\r*\a\016\017", "*b"},
        {"a\nb\vc\f*", "a|b|c|*"},
        {"\033[20la\n*", "a| *"},
        {"0123456789\n*", "0123456789||*"},
        {"\033[?7l0123456789*", "012345678*"},
        {"1\n2\n3\n4\n*", "2|3|4|*"},
        {"\001\xe9", "\x81\xe9"},
    });
}

// The prelude leaves the cursor in the second row behind three blanks. A count of 0 means 1, and
// huge counts stop at the edge: 4294967297 taken modulo 2^32 would move left by only one column,
// but the '*' lands in the first. ESC M in the top row pushes the text down.
TEST(Terminal, MovesTheCursorAndKeepsItOnTheConsole) {
    expectScreens("\033[2;4H", {
        {"*", "|   *"},
        {"\033[A*", "   *"},
        {"\033[0A*", "|   *"},
        {"\033[9B*", "|||   *"},
        {"\033[2C*", "|     *"},
        {"\033[9D*", "|*"},
        {"\033[E*", "||*"},
        {"\033[F*", "*"},
        {"\033[2G*\033[7`+", "| *    +"},
        {"\033[3d*", "||   *"},
        {"\033[H*", "*"},
        {"\033[;7f*", "      *"},
        {"\0337\033[H\0338*", "|   *"},
        {"\033[s\033[H\033[u*", "|   *"},
        {"\033D*\033E+", "||   *|+"},
        {"a\033M\033M*", "    *||   a"},
        {"\033[99999999999999999999B\033[4294967297D*", "|||*"},
    });
}

// The cursor starts on the 'h'. What is pushed over an edge is lost: six blanks inserted there
// leave room for 'h' and 'i' in columns 9 and 10, and 'j' is gone. Unknown erase modes such as 3
// change nothing.
TEST(Terminal, ErasesInsertsAndDeletes) {
    expectScreens("abcde\nfghij\nklmno\npqrst\033[2;3H", {
        {"\033[K", "abcde|fg|klmno|pqrst"},
        {"\033[1K", "abcde|   ij|klmno|pqrst"},
        {"\033[2K", "abcde||klmno|pqrst"},
        {"\033[J", "abcde|fg"},
        {"\033[1J", "|   ij|klmno|pqrst"},
        {"\033[2J*", "|  *"},
        {"\033[3J\033[3K", "abcde|fghij|klmno|pqrst"},
        {"\033[2X", "abcde|fg  j|klmno|pqrst"},
        {"\033[6@", "abcde|fg      hi|klmno|pqrst"},
        {"\033[2P", "abcde|fgj|klmno|pqrst"},
        {"\033[99@", "abcde|fg|klmno|pqrst"},
        {"\033[99P", "abcde|fg|klmno|pqrst"},
        {"\033[L", "abcde||fghij|klmno"},
        {"\033[2M", "abcde|pqrst"},
        {"\033[99L", "abcde"},
    });
}

// Setting the region also sends the cursor home, which is why the first '*' replaces the 'a'.
// Three newlines from there reach row 3 and then scroll rows 2 and 3 only. Below the region,
// inserting and deleting lines do nothing, and a newline in the last row does not scroll. Regions
// of one row, beyond the screen or starting at 0 are ignored.
TEST(Terminal, ScrollsOnlyItsRegion) {
    expectScreens("a\nb\nc\nd\033[2;3r", {
        {"*", "*|b|c|d"},
        {"\n\n\n*", "a|c|*|d"},
        {"\n\033M*", "a|*|b|d"},
        {"\033[4H\033[L\033[M\n*", "a|b|c|*"},
        {"\n\033[9M", "a|||d"},
        {"\033[?6h\033[H*\033[9B+", "a|*|c+|d"},
        {"\033[3;3r\033[1;5r\033[0;2r\n\n\n*", "a|c|*|d"},
        {"\033[r\033[4H\n*", "b|c|d|*"},
    });
}

// CAN and SUB abort a sequence, ESC starts a new one, and a newline inside one is obeyed while the
// sequence goes on. A sequence holds sixteen parameters; the separator after the sixteenth drops
// it, so "7m" is printed as text.
TEST(Terminal, SwallowsWhatItDoesNotKnow) {
    expectScreens("", {
        {"\033]0;title\a*", "*"},
        {"\033Z\033=\033>\033[5n\033[?25l\033[4h*", "*"},
        {"\033[\030A\033\032B", "AB"},
        {"\033[\033[2C*", "  *"},
        {"a\033[\n2C*", "a|  *"},
        {"\033[1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7m", "7m"},
    });
}

// The limit of 32767 bytes counts the introducer too: 4 bytes of "\033]0;" and 32763 of filling
// are swallowed, and the next byte is text again. The last case stays below the limit and still
// works.
TEST(Terminal, DropsASequenceThatNeverEnds) {
    expectScreens("", {
        {"\033]0;" + std::string(32767 - 4, 'x') + "back", "back"},
        {"\033[" + std::string(32767 - 2, '9') + "back", "back"},
        {"\033[" + std::string(32000, '0') + "2C*", "  *"},
    });
}
// clang-format on

TEST(Terminal, SelectsColours) {
    // Bit 0x80 of the foreground means bold. Red and blue swap places against the ANSI numbers, so
    // 34 gives 1 and 31 gives 4. An empty parameter counts as 0 and resets, while 39 and 49
    // restore the colours but leave bold on.
    const std::pair<const char*, int> cases[] = {
        {"\033[1;34;47m", 0x8107}, {"\033[1;34;47m\033[0m", 0x0700}, {"\033[31;1m\033[m\033[33m", 0x0600},
        {"\033[1;;36m", 0x0300},   {"\033[1;31;42;39;49m", 0x8700},  {"\033[32;38;48;5;99m", 0x0200},
        {"\033(0", 0x0701},        {"\033[31m\033)B", 0x0700},
    };
    for (const auto& [sequence, vcp] : cases) {
        Console console;
        console.printf("%sx\033[K", sequence);
        EXPECT_EQ(console.consoleRow(0)[0].vcp, vcp) << testing::PrintToString(sequence);
        EXPECT_EQ(console.consoleRow(0)[9].vcp, vcp) << "erasing uses the colour too";
    }
}

TEST(Terminal, SpellsAColourPairAsASequence) {
    // An 8 stands for a colour to leave alone: 0x8108 names only the foreground and 0x0804 only
    // the background. With 8 in both halves nothing is left to say, and the sequence is empty.
    const std::pair<int, const char*> cases[] = {
        {0x0700, "\033[37;40m"},     {0x8108, "\033[34;1m"}, {0x0804, "\033[41m"},
        {0x8683, "\033[33;1;46;1m"}, {0x8808, ""},
    };
    for (const auto& [vcp, expected] : cases) {
        char sequence[kAnsiColourSize];
        vcpToAnsi(sequence, vcp);
        EXPECT_STREQ(sequence, expected);
    }
}

// Both the cursor and the saved one are at (9, 3) when the bounds shrink to 5 x 2. Growing them
// again before the restore proves that the saved position was itself moved to (4, 1), and not just
// limited when it was restored.
TEST(Terminal, NewBoundsPullBothCursorsIn) {
    Console console;
    VT100Display terminal(10, 4, &console, kDefaultVcp);
    terminal.gotoXY(9, 3);
    terminal.saveCursor();
    terminal.setBounds(5, 2);
    terminal.setBounds(10, 4);
    terminal.restoreCursor();
    int x = 0, y = 0;
    terminal.getCursor(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(4, 1));
}

} // namespace
} // namespace vexmir
