// The example machine as its user meets it: in a window, from its disk, with keyboard and mouse.
#include "support/ppc_process.h"
#include "support/x_desktop.h"

#include "display/font.h"
#include "display/resources.h"
#include "foundation/memory_file.h"

#include <gmock/gmock.h>

#include <ctime>

namespace vexmir {
namespace {

using testing::HasSubstr;

// The console columns read below end at x = 20 + 44 * 8 = 372, just short of the picture.
constexpr int kPictureLeft = 376, kPictureTop = 175, kPictureSize = 400;
constexpr std::uint32_t kInsideTheSet = 0x000000, kPointer = 0xffffff;

/// Reads the left part of an 800 x 600 screen's console by matching each cell against the font.
std::string consoleText(const Screenshot& shot) {
    constexpr int kLeft = 20, kTop = 150, kColumns = 44, kRows = 28, kWidth = 8, kHeight = 15;
    using Ink = std::array<unsigned char, kWidth * kHeight>;
    // Built once, at the first call: each printable ASCII character is drawn into a cell of zeros
    // and ones, which then serves as the key to find the character.
    static const auto letters = [] {
        ConstMemMapFile file(ppc_font.data(), ppc_font.size());
        Font font;
        font.load(file);
        std::map<Ink, char> byInk;
        for (char c = ' '; c <= '~'; ++c) {
            Ink ink{};
            font.drawChar(0, 0, c, 1, 0, ink.data(), kWidth, kHeight, 1);
            // If two characters had the same shape, the later one would win.
            byInk[ink] = c;
        }
        return byInk;
    }();

    std::string text;
    // Each row ends in a line break, so a text that is looked for has to stand within one row.
    for (int top = kTop; top < kTop + kRows * kHeight; top += kHeight, text += '\n') {
        for (int left = kLeft; left < kLeft + kColumns * kWidth; left += kWidth) {
            // A pixel counts as ink if it differs from the cell's top left pixel, so the colours
            // do not matter as long as that corner is background. Index 10, for example, is the
            // pixel at left + 2, top + 1. A cell that matches no character becomes '?'.
            Ink ink{};
            for (int i = 0; i < std::ssize(ink); ++i)
                ink[i] = shot.at(left + i % kWidth, top + i / kWidth) != shot.at(left, top);
            text += letters.contains(ink) ? letters.at(ink) : '?';
        }
    }
    return text;
}

std::string today() {
    // "%F" gives ten characters, as in 2001-02-03, plus the terminator. strftime returns the
    // length without it.
    char date[16];
    const std::time_t now = std::time(nullptr);
    return {date, std::strftime(date, sizeof date, "%F", std::gmtime(&now))};
}

std::uint32_t picturePixel(const Screenshot& shot, int x, int y) {
    return shot.at(kPictureLeft + x, kPictureTop + y);
}

/// The colour of the corner that is drawn last.
bool cornerIs(const Screenshot& shot, bool blue) {
    const std::uint32_t rgb = picturePixel(shot, kPictureSize - 1, kPictureSize - 1);
    // Blue minus red: 0x0000c0 gives 192 and counts as blue, 0xc00000 gives -192 and counts as
    // red. Black and grey give 0 and are neither, so an undrawn corner matches no colour.
    const int blueOverRed = int(rgb & 0xff) - int(rgb >> 16);
    return rgb != Screenshot::kOutside && (blue ? blueOverRed > 64 : blueOverRed < -64);
}

class ExampleMachine : public testing::Test {
protected:
    // Called while ppc is being initialised, so that the copy of the disk is in the working
    // directory before the program starts there.
    const ScratchDirectory& withDisk() {
        std::filesystem::copy(VEXMIR_EXAMPLES "/example.img", directory.path());
        return directory;
    }

    bool awaitText(std::string_view text) const {
        return desktop.awaitPicture(
            [&](const Screenshot& shot) { return consoleText(shot).find(text) != std::string::npos; });
    }

    // Comes first, so the date is taken before the program starts. Together with today() at the
    // time of the check, it covers a run across midnight.
    const std::string dayOfStart = today();
    const ScratchDirectory directory;
    const XDesktop desktop;
    Process ppc{{VEXMIR_PPC, VEXMIR_EXAMPLES "/example.conf"}, withDisk().path(), desktop.environment()};
};

TEST_F(ExampleMachine, BootsDrawsAndAnswersKeyboardAndMouse) {
    // Once the last corner is blue the whole picture is there, and one screenshot will do for the
    // checks below.
    ASSERT_TRUE(desktop.awaitPicture([](const Screenshot& shot) { return cornerIs(shot, true); }));
    const Screenshot first = desktop.screenshot();
    const std::string text = consoleText(first);
    EXPECT_THAT(text, HasSubstr("Processor  PowerPC,G4, PVR 00088302"));
    EXPECT_THAT(text, HasSubstr("Apple_HFS             8032 KiB"));
    EXPECT_THAT(text, testing::AnyOf(HasSubstr(dayOfStart), HasSubstr(today())));

    // The Mandelbrot set has an area of 1.507, and the picture shows 2.7 x 2.7.
    const int inside = first.count(kInsideTheSet, kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
    // Each pixel stands for 2.7 * 2.7 / 160000 of the plane, so about 33075 black pixels are
    // expected, give or take 658.
    EXPECT_NEAR(inside * 2.7 * 2.7 / (kPictureSize * kPictureSize), 1.507, 0.03);

    desktop.click(400, 300);
    desktop.xdotool({"type", "c"});
    // 0x08 is the Macintosh key code of C, not its ASCII code.
    EXPECT_TRUE(awaitText("Last key   0x08"));
    // The key also makes the guest draw again, in colours that turn the last corner from blue to
    // red.
    EXPECT_TRUE(desktop.awaitPicture([](const Screenshot& shot) { return cornerIs(shot, false); }));

    desktop.xdotool({"key", "F12"});
    ASSERT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 disables mouse]"));
    // The "--" keeps xdotool from reading -20 as an option. The guest then shows 230, 180, which
    // is the middle of the picture, 200, 200, moved by this much.
    desktop.xdotool({"mousemove_relative", "--", "30", "-20"});
    EXPECT_TRUE(awaitText("Mouse      230, 180")) << consoleText(desktop.screenshot());
    EXPECT_TRUE(desktop.awaitPicture(
        [](const Screenshot& shot) { return picturePixel(shot, 230, 180) == kPointer; }));

    desktop.closeWindow();
    EXPECT_EQ(ppc.wait(), 0) << ppc.errors();
    EXPECT_THAT(ppc.output(), testing::Not(HasSubstr("<Warning>")));
}

} // namespace
} // namespace vexmir
