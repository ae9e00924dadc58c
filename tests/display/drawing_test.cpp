// Pixels, the palette, the font, the console's cells, the menu and the key dialog.
#include "display/font.h"
#include "display/pictures.h"
#include "support/outcome.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <set>

namespace vexmir {
namespace {

using testing::ElementsAre;

// The lowest byte of a Colour is red and the highest is alpha, while pixel() gives what the mode
// stores: kRed reads back as 0x7c00 in the 15-bit mode.
constexpr Colour kRed = 0xff0000ff, kBlue = 0xffff0000, kWhite = 0xffffffff;

/// A line of 32-bit pixels: '#' for white, '.' for black, else '?'.
std::string line(int x, int y, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += pixel(x + i, y) == 0xffffff ? '#' : pixel(x + i, y) == 0 ? '.' : '?';
    return text;
}

TEST(Pixels, AreConvertedToTheModeAndBlendedByAlpha) {
    // Putting ignores alpha, so 0x00563412 is stored as 0x123456. Blending obeys it: alpha 0
    // leaves the pixel alone, and red at 0x80 over full blue in 15 bits gives 15 of 31 for both.
    const struct {
        const DisplayCharacteristics& mode;
        Colour under, over;
        std::uint32_t afterPut, afterBlend;
    } cases[] = {
        {k15BitMode, kRed, 0x00ffffff, 0x7c00, 0x7c00},
        {k15BitMode, kBlue, 0x800000ff, 0x001f, 15 << 10 | 15},
        {k32BitMode, 0, 0x80ffffff, 0, 0x808080},
        {k32BitMode, 0x00563412, 0xff010203, 0x123456, 0x030201},
        {kIndexedMode, 0x123407, 0x00000009, 7, 7},
    };
    for (const auto& c : cases) {
        FakeDisplay display(c.mode);
        display.putPixelRGB(799, 599, c.under);
        EXPECT_EQ(pixel(799, 599), c.afterPut);
        display.putPixelRGBA(799, 599, c.over);
        EXPECT_EQ(pixel(799, 599), c.afterBlend);
    }
}

TEST(Pixels, OfAnImpossibleSizeAreAnInternalError) {
    FakeDisplay display({8, 8, 3, 0, 16, 8, 8, 8, 0, 8});
    EXPECT_FATAL(display.putPixelRGBA(0, 0, 0x80ffffff), "internal error in [a-z_]+:[0-9]+\n");
}

TEST(Drawing, IsClippedToTheScreen) {
    FakeDisplay display(k32BitMode);
    for (const auto& [x, y] : {std::pair{-1, 1}, {800, 0}, {0, -1}, {0, 600}, {INT_MAX, INT_MAX}}) {
        display.putPixelRGB(x, y, kWhite);
        display.putPixelRGBA(x, y, kWhite);
    }
    display.fillRGB(10, 10, -5, 5, kWhite);
    EXPECT_EQ(litPixels(), 0);

    display.fillRGB(-5, -5, 7, 8, kWhite);
    // This size would overflow an int if it were added to the corner. 800 - 797 leaves 3 columns
    // and 600 - 598 leaves 2 rows.
    display.fillRGBA(797, 598, INT_MAX, INT_MAX, kWhite);
    EXPECT_EQ(litPixels(), 2 * 3 + 3 * 2);

    // Of the console's cells, only a corner of 4 x 5 pixels is on the screen.
    display.fillRGB(0, 0, 800, 600, 0);
    ConstMemMapFile font = fileOver(ppc_font);
    display.openVT(3, 3, 796, 595, font);
    display.drawChar(3, 0, kDefaultVcp, 'x');
    display.drawChar(0, -1, kDefaultVcp, 'x');
    display.fillVT(-2, -2, 100, 100, kDefaultVcp, 'x');
    // Cells are 8 x 15, so from (796, 595) only a part of the first one fits. Column 3 and row -1
    // are outside the 3 x 3 cells and must add nothing.
    EXPECT_EQ(litPixels(), 4 * 5);
}

TEST(Drawing, ABoxBlendsItsBorderOnceOverItsFill) {
    FakeDisplay display(k32BitMode);
    display.drawBox(1, 1, 4, 3, 0x800000ff, kBlue);
    // Red at 0x80 leaves 0x7f of the blue below it. A corner that was blended once for each of its
    // sides would be redder.
    for (const auto& [x, y] : {std::pair{1, 1}, {4, 1}, {1, 2}, {4, 2}, {2, 3}, {4, 3}})
        EXPECT_EQ(pixel(x, y), 0x80007f) << x << "," << y;
    EXPECT_EQ(pixel(2, 2), 0x0000ff);
    EXPECT_EQ(litPixels(), 12);
}

TEST(Drawing, ACircleHasARimOnBothSidesOfItsRadius) {
    FakeDisplay display(k32BitMode);
    display.drawCircleFilled(0, 0, 40, 21, 20, 20, 10, kWhite, kBlue);
    // With radius 10 the fill covers distances 0 to 7 and the rim 8 to 11. The box is 21 rows
    // high, so row 20 is the last that is drawn.
    EXPECT_EQ(line(20, 20, 14), "????????####..");
    EXPECT_EQ(pixel(20, 21), 0) << "outside the box";
}

TEST(Palette, StartsWithTheConsoleColoursAndHas256Entries) {
    FakeDisplay display(kIndexedMode);
    EXPECT_EQ(display.getColor(9), 0xffff5555);
    for (const int index : {-1, 255, 256})
        display.setColor(index, 0x123456);
    // Indexes just outside the table are ignored when set and read as 0, while 255 keeps its new
    // value.
    EXPECT_THAT((std::array{display.getColor(-1), display.getColor(16), display.getColor(255),
                            display.getColor(256)}),
                ElementsAre(0, 0xffffff, 0x123456, 0));
}

TEST(Cells, ATransparentHalfIsInheritedAndKeptReadable) {
    // The high byte colours the character and the low byte the background, and 8 in either takes
    // the old colour. An inherited half that equals the other moves on by one, with 7 going to 0:
    // 0x0202 under 0x0802 gives 0x0302, and 0x0700 under 0x8807 gives 0x0007. Equal halves that
    // were both asked for stay, as 0x0303 does.
    const struct {
        int old, fresh, merged;
    } cases[] = {
        {0x0702, 0x0802, 0x0702}, {0x0202, 0x0802, 0x0302}, {0x0700, 0x8807, 0x0007},
        {0x0104, 0x0408, 0x0405}, {0x0808, 0x0808, 0x0808}, {0x0102, 0x0303, 0x0303},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergeVcp(c.old, c.fresh), c.merged) << std::hex << c.old << " " << c.fresh;
}

TEST(Cells, AreDrawnAtTheirPlaceInTheirColours) {
    FakeDisplay display(k32BitMode);
    ConstMemMapFile font = fileOver(ppc_font);
    display.openVT(4, 4, 20, 100, font);
    display.drawChar(2, 1, 0x8108, 'A');
    // Cell (2, 1) starts 2 x 8 pixels right of the console's corner and 15 below it. The third
    // pixel checked belongs to the cell on the left.
    EXPECT_EQ(pixel(20 + 16 + 3, 100 + 15 + 2), 0x5555ff);
    EXPECT_EQ(pixel(20 + 16 + 2, 100 + 15 + 2), 0x555555);
    EXPECT_EQ(pixel(20 + 15, 100 + 15), 0x222222);
    display.drawChar(0, 0, 0xffff, 'A'); // no such colours, and no reading beyond the palette
}

TEST(BuiltInFont, HasADifferentGlyphForEveryLatin1Character) {
    // 17 bytes of header, then 31 for each of 256 characters: a width and 15 rows of two bytes.
    ASSERT_EQ(ppc_font.size(), 7953);
    Font font;
    ConstMemMapFile file = fileOver(ppc_font);
    font.load(file);
    ASSERT_EQ(std::pair(font.width(), font.height()), std::pair(8, 15));

    std::set<std::array<unsigned char, 8 * 15>> seen;
    // Codes 0x7f to 0xa0 are skipped, so glyphs there may be alike.
    for (int ch = ' '; ch < 256; ch = ch == '~' ? 0xa1 : ch + 1) {
        std::array<unsigned char, 8 * 15> glyph{};
        font.drawChar(0, 0, ch, 1, 0, glyph.data(), 8, 15, 1);
        EXPECT_TRUE(seen.insert(glyph).second) << std::hex << ch;
    }
}

TEST(Font, CentresNarrowGlyphsPadsCellsAndRefusesAShortFile) {
    std::vector<std::uint8_t> bytes(17 + 256 * 3);
    bytes[4] = 1;
    const auto define = [&](int ch, std::array<std::uint8_t, 3> glyph) {
        std::ranges::copy(glyph, &bytes[17 + ch * 3]);
    };
    // The first byte is the width, and the lowest bit is the leftmost pixel: 'w' has pixels 0, 1
    // and 9, and 'n' has 0 and 5.
    define('w', {10, 0b00000011, 0b10});
    define('n', {6, 0b00100001, 0});
    Font font;
    ConstMemMapFile file = fileOver(bytes);
    ASSERT_TRUE(font.load(file));

    FakeDisplay display(k32BitMode);
    font.setPadding(2, 3);
    font.drawFixedChar2(&display, 0, 1, 1, 0, 'w', kWhite, 0);
    font.drawFixedChar2(&display, 1, 1, 1, 0, 'n', kWhite, kRed);
    // Cells are 10 + 2 wide and 1 + 3 high, so row 1 is at y = 4 and the cells start at x = 1 and
    // 13. 'n' is 4 narrower than the font and moves 2 to the right, to 15 and 20. The padding
    // stays unpainted.
    EXPECT_EQ(line(0, 4, 24), ".##.......#..??#????#??.");

    // From x = -1 the first pixel of 'w' is cut off, and the width of 3 keeps the fourth value at
    // 0.
    std::array<std::uint16_t, 4> strip{};
    font.drawFixedChar(0, 0, -1, 0, 'w', 0x1234, 7, reinterpret_cast<unsigned char*>(strip.data()), 3, 1, 2);
    EXPECT_THAT(strip, ElementsAre(0x1234, 7, 7, 0));

    bytes.pop_back();
    ConstMemMapFile shortFile = fileOver(bytes);
    EXPECT_EQ(thrownBy([&] { font.load(shortFile); }), IOException(EIO).text().view());
}

TEST(Menu, AClickRunsEveryButtonThatItTouches) {
    FakeDisplay display(k32BitMode);
    std::array<int, 2> clicks{};
    for (int& counter : clicks) {
        ConstMemMapFile image = fileOver(ppc_button_changecd);
        display.insertMenuButton(
            image, [](void* count) { ++*static_cast<int*>(count); }, &counter);
    }
    const auto click = [&](int x, int y) {
        clicks = {};
        display.clickMenu(x, y);
        return clicks;
    };
    EXPECT_THAT(click(0, 0), ElementsAre(1, 0));
    // For clicks the right and bottom edges still belong to a button, so x = 115 touches both,
    // although each picture covers only 115 x 25 pixels.
    EXPECT_THAT(click(115, 10), ElementsAre(1, 1));
    EXPECT_THAT(click(230, 25), ElementsAre(0, 1));
    EXPECT_THAT(click(231, 10), ElementsAre(0, 0));
    EXPECT_THAT(click(10, 26), ElementsAre(0, 0));

    display.drawMenu();
    EXPECT_EQ(litPixels(), 2 * 115 * 25);
    EXPECT_NE(pixel(229, 24), 0);
}

TEST(KeyDialog, QueuesTheChosenKeysAsAChordAndRestoresTheScreen) {
    constexpr std::uint32_t A = 0, S = 1, D = 2, F = 3, H = 4;
    // Typing a key again takes it back, and a chord holds at most four: H comes as the fifth and
    // is dropped, though S leaves afterwards. Keys are released in the reverse order of pressing.
    const std::pair<std::vector<std::uint32_t>, const char*> cases[] = {
        {{}, ""},
        {{A, S, A, D}, "+1+2-2-1"},
        {{A, S, D, F, H, S}, "+0+2+3-3-2-0"},
        {{0x0a, 200}, "+10+200-200-10"}, // keys without a name
    };
    for (const auto& [typed, expected] : cases) {
        FakeDisplay display;
        display.fillRGB(0, 0, 800, 300, kRed);
        const std::vector before(display.pixels().begin(), display.pixels().end());
        for (const std::uint32_t key : typed)
            display.type(key);
        display.press(kAdbF11);
        display.composeKeyDialog();

        std::string queued;
        for (const DisplayEvent& event : display.events)
            queued += (event.isKeyPress() ? '+' : '-') + std::to_string(event.key.keycode);
        EXPECT_EQ(queued, expected);
        EXPECT_TRUE(std::ranges::equal(display.pixels(), before));
    }
}

} // namespace
} // namespace vexmir
