/*
 * Compares decoded pictures with the pixels they were made from, and feeds the decoder files that
 * are damaged or cut short. Sample makes random pictures and has an outside program encode them,
 * while the small constants join into one picture of two pixels whose parts the tests exchange.
 * outcomeOf() draws on gDisplay, so a FakeDisplay must exist before the call, and it turns success
 * or failure into text to compare.
 */
#include "display/gif.h"
#include "display/pictures.h"
#include "support/outcome.h"
#include "support/process.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <random>

namespace vexmir {
namespace {

using namespace std::string_literals;

/// 0xRRGGBB pixels, and the file that netpbm's encoder makes of them.
struct Sample {
    Sample(int width, int height, unsigned colours, unsigned longestRun, const std::string& option) {
        // The seed is the width, so cases of different widths get different pictures, and each
        // gets the same one on every run.
        std::minstd_rand random(width);
        std::string ppm = "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        // The factor is odd, so its multiples from 1 to 256 are never 0 in 24 bits. No pixel is
        // black, and litPixels() must count them all.
        while (std::ssize(pixels) < width * height)
            pixels.insert(pixels.end(), 1 + random() % longestRun,
                          (1 + random() % colours) * 0x1f3b61 & 0xffffff);
        // The last run may go beyond the picture.
        pixels.resize(width * height);
        for (const std::uint32_t rgb : pixels)
            ppm += {char(rgb >> 16), char(rgb >> 8), char(rgb)};

        const ScratchDirectory directory;
        Process encoder({"pamtogif", option, directory.write("sample.ppm", ppm)});
        EXPECT_EQ(encoder.run(), 0) << encoder.errors();
        file = encoder.output();
    }

    std::vector<std::uint32_t> pixels;
    std::string file;
};

std::string outcomeOf(const std::string& bytes) {
    ConstMemMapFile file = fileOver(bytes);
    return thrownBy([&] { Gif(file).draw(gDisplay, 0, 0); });
}

const std::string kLoads = "no exception", kRefused = "error loading 'MemMapFile' (not a gif?)";

// A picture of 2 x 1 pixels, in parts. Its codes have three bits: 4 clears, 5 ends.
const std::string kHead = "GIF89a\2\0\1\0\x80\0\0\xff\0\0\0\0\xff"s; // red, blue
const std::string kImage = ",\0\0\0\0\2\0\1\0\0"s;
// The first 2 is the code size and the second the number of bytes that follow. Taken from the
// lowest bit up, 0x0a44 falls into 100, 000, 001 and 101.
const std::string kData = "\2\2\x44\x0a"s; // 4 0 1 5
const std::string kEnd = "\0;"s;

TEST(Gif, DecodesWhatAnotherEncoderMade) {
    const struct {
        int width, height;
        unsigned colours, longestRun;
        std::string option;
    } cases[] = {
        {1, 1, 1, 1, "-quiet"},
        {33, 7, 2, 3, "-comment=" + std::string(600, 'c')}, // an extension of three sub-blocks
        {400, 300, 3, 5000, "-quiet"},                      // long strings, used as soon as they are made
        {401, 300, 256, 1, "-quiet"},                       // fills and clears the table many times
        {402, 300, 17, 4, "-noclear"},                      // goes on with a full table
        {60, 40, 100, 2, "-nolzw"},
    };
    for (const auto& c : cases) {
        const Sample sample(c.width, c.height, c.colours, c.longestRun, c.option);
        FakeDisplay display(k32BitMode);
        ASSERT_EQ(outcomeOf(sample.file), kLoads) << c.width;
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_EQ(pixel(i % c.width, i / c.width), sample.pixels[i]) << c.width << ", pixel " << i;
        EXPECT_EQ(litPixels(), c.width * c.height);
    }
}

TEST(Gif, RefusesDamagedFiles) {
    // Each row spoils one part of the good file. After 4 0 the next entry to be made is 6, so 7
    // names one that does not exist; straight after a clear, 6 has no earlier string to extend.
    const std::pair<const char*, std::string> cases[] = {
        {"signature", "GIF87b" + kHead.substr(6) + kImage + kData + kEnd},
        {"separator", kHead + "?" + kImage.substr(1) + kData + kEnd},
        {"trailer", kHead + kImage + kData + "\0:"s},
        {"no end code", kHead + kImage + "\2\1\x44"s + kEnd},
        {"code size 12", kHead + kImage + "\x0c\2\x44\x0a"s + kEnd},
        {"4 6: nothing to repeat", kHead + kImage + "\2\2\x74\x01"s + kEnd},
        {"4 0 7 7: an entry that was never made", kHead + kImage + "\2\2\xc4\x5f"s + kEnd},
        {"4 0 7 0 7: an entry that is its own prefix", kHead + kImage + "\2\3\xc4\x71\x05"s + kEnd},
    };
    FakeDisplay display;
    ASSERT_EQ(outcomeOf(kHead + kImage + kData + kEnd), kLoads);
    for (const auto& [damage, bytes] : cases)
        EXPECT_EQ(outcomeOf(bytes), kRefused) << damage;

    const std::string whole = Sample(9, 9, 5, 2, "-comment=cut").file;
    // A file that ends too early is a read error and not a refusal as above, at each length down
    // to 0.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(outcomeOf(whole.substr(0, length)), IOException(EIO).text().view()) << length;
}

TEST(Gif, DrawsOnlyWhatItsSizeAndItsDataAgreeOn) {
    // The smaller side decides: a screen of 1 x 1 takes one of the two pixels, and one of 65535 x
    // 65535 gets only the two that the data holds.
    const std::pair<std::string, int> cases[] = {
        {"\1\0\1\0"s, 1}, {"\0\0\0\0"s, 0}, {"\xff\xff\xff\xff"s, 2}};
    for (const auto& [size, drawn] : cases) {
        FakeDisplay display;
        EXPECT_EQ(outcomeOf("GIF87a" + size + kHead.substr(10) + kImage + kData + kEnd), kLoads);
        EXPECT_EQ(litPixels(), drawn);
    }
}

TEST(Gif, PrefersALocalColourTableAndIsClippedInEveryMode) {
    // The tenth byte of kImage holds its flags. 0x80 there announces a table of two colours, which
    // are used instead of red and blue.
    const std::string bytes = kHead + kImage.substr(0, 9) + "\x80\0\xff\0\x08\x10\x18"s + kData + kEnd;
    ConstMemMapFile file = fileOver(bytes);
    const Gif gif(file);
    {
        FakeDisplay display(k15BitMode);
        // At x = 799 only the first pixel fits and at x = -1 only the second, while y = 600 is
        // below the screen.
        gif.draw(&display, 799, 0);
        gif.draw(&display, -1, 599);
        gif.draw(&display, 0, 600);
        EXPECT_EQ(pixel(799, 0), 0x03e0);
        EXPECT_EQ(pixel(0, 599), 1 << 10 | 2 << 5 | 3);
        EXPECT_EQ(litPixels(), 2);
    }
    {
        FakeDisplay display(kIndexedMode);
        gif.draw(&display, 0, 0);
        EXPECT_EQ(litPixels(), 0);
    }
    FakeDisplay display({8, 8, 3, 0, 16, 8, 8, 8, 0, 8});
    EXPECT_FATAL(gif.draw(&display, 0, 0), "unknown bytes per pixel in gif\n");
}

TEST(Gif, TheLogoHasTheSizeThatTheStartScreenLeavesForIt) {
    ConstMemMapFile file = fileOver(ppc_img);
    const Gif logo(file);
    EXPECT_EQ(std::pair(logo.width(), logo.height()), std::pair(417, 110));
}

} // namespace
} // namespace vexmir
