/*
 * Loads a bitmap font and draws its glyphs in two ways: blended into the display through pens, or
 * stored as plain values in a caller's buffer. Both take their bits from `glyphRow`, which decodes
 * one line of a glyph, and the fixed variants first turn a grid cell into a pixel position. Until
 * a font is loaded the height is 0 and nothing is drawn.
 */
#include "display/font.h"

#include "display/display.h"
#include "display/pen.h"

#include <algorithm>

namespace vexmir {
namespace {

constexpr int kHeaderSize = 17, kHeightOffset = 4;
constexpr int kGlyphCount = 256;
constexpr unsigned kRowBits = 16;

constexpr std::size_t glyphSize(int height) { return 1 + 2 * height; }

} // namespace

bool Font::load(File& f) {
    std::uint8_t header[kHeaderSize];
    f.readx(header, sizeof header);
    const int height = header[kHeightOffset];
    std::vector<std::uint8_t> glyphs(kGlyphCount * glyphSize(height));
    f.readx(glyphs.data(), glyphs.size());

    // Both reads are done by now, so one that throws leaves the former font untouched.
    mGlyphs = std::move(glyphs);
    mHeight = height;
    mWidth = 1;
    for (int ch = 0; ch < kGlyphCount; ++ch)
        mWidth = std::max<int>(mWidth, mGlyphs[ch * glyphSize(height)]);
    // Loading clears the padding, so a call of `setPadding` has to follow it.
    setPadding(0, 0);
    return true;
}

void Font::setPadding(int x, int y) {
    mPaddingX = x;
    mPaddingY = y;
}

struct Font::GlyphRow {
    bool isSet(int x) const {
        // Left of the indent the difference wraps to a huge unsigned number, so one comparison
        // rejects both sides and keeps the shift in range.
        const unsigned bit = x - indent;
        return bit < kRowBits && (bits >> bit & 1);
    }

    unsigned bits;
    int indent;
};

Font::GlyphRow Font::glyphRow(unsigned char ch, int y) const {
    const std::size_t glyph = ch * glyphSize(mHeight);
    // No glyph is wider than `mWidth`, so the indent is not negative: 4 in a width of 9 gives 5 /
    // 2 = 2.
    return {load_le<std::uint16_t>(&mGlyphs[glyph + 1 + 2 * y]), (mWidth - mGlyphs[glyph]) / 2};
}

void Font::drawChar2(SystemDisplay* d, int x, int y, unsigned char ch, Colour fg, Colour bg) const {
    const Pen ink(d->mode(), fg), paper(d->mode(), bg);
    for (int dy = 0; dy < mHeight; ++dy) {
        const GlyphRow row = glyphRow(ch, dy);
        // `dx` counts from the unclipped left edge, so a glyph cut off by the screen still shows
        // the right columns.
        d->forEachPixel(x, y + dy, mWidth, 1, [&](std::uint8_t* pixel, int dx, int) {
            (row.isSet(dx) ? ink : paper).blend(pixel);
        });
    }
}

void Font::drawFixedChar2(SystemDisplay* d, int col, int row, int x0, int y0, unsigned char ch, Colour fg,
                          Colour bg) const {
    drawChar2(d, x0 + col * cellWidth(), y0 + row * cellHeight(), ch, fg, bg);
}

void Font::drawChar(int x, int y, unsigned char ch, unsigned fg, unsigned bg, unsigned char* buf, int width,
                    int height, int bytesPerPixel) const {
    for (int py = std::max(y, 0); py < std::min(y + mHeight, height); ++py) {
        const GlyphRow row = glyphRow(ch, py - y);
        for (int px = std::max(x, 0); px < std::min(x + mWidth, width); ++px)
            storePixel<std::endian::native>(&buf[(px + py * width) * bytesPerPixel], bytesPerPixel,
                                            row.isSet(px - x) ? fg : bg);
    }
}

void Font::drawFixedChar(int col, int row, int x0, int y0, unsigned char ch, unsigned fg, unsigned bg,
                         unsigned char* buf, int width, int height, int bytesPerPixel) const {
    // With a width of 8 and a padding of 1, column 3 starts 27 pixels right of `x0`.
    drawChar(x0 + col * cellWidth(), y0 + row * cellHeight(), ch, fg, bg, buf, width, height, bytesPerPixel);
}

} // namespace vexmir
