#include "display/font.h"

#include "display/display.h"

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

    mGlyphs = std::move(glyphs);
    mHeight = height;
    mWidth = 1;
    for (int ch = 0; ch < kGlyphCount; ++ch)
        mWidth = std::max<int>(mWidth, mGlyphs[ch * glyphSize(height)]);
    setPadding(0, 0);
    return true;
}

void Font::setPadding(int x, int y) {
    mPaddingX = x;
    mPaddingY = y;
}

/// Calls `plot(x, y, isSet)` for each pixel of a glyph.
template <typename Plot>
void Font::render(unsigned char ch, Plot plot) const {
    const std::size_t glyph = ch * glyphSize(mHeight);
    for (int y = 0; y < mHeight; ++y) {
        const int indent = (mWidth - mGlyphs[glyph]) / 2;
        const unsigned bits = load_le<std::uint16_t>(&mGlyphs[glyph + 1 + 2 * y]);
        for (int x = 0; x < mWidth; ++x) {
            const unsigned bit = x - indent;
            plot(x, y, bit < kRowBits && (bits >> bit & 1));
        }
    }
}

void Font::drawChar2(SystemDisplay* d, int x, int y, unsigned char ch, Colour fg, Colour bg) const {
    const Pen ink(d->mode(), fg), paper(d->mode(), bg);
    render(ch, [&](int dx, int dy, bool isSet) { d->putPixelRGBA(x + dx, y + dy, isSet ? ink : paper); });
}

void Font::drawFixedChar2(SystemDisplay* d, int col, int row, int x0, int y0, unsigned char ch, Colour fg,
                          Colour bg) const {
    drawChar2(d, x0 + col * cellWidth(), y0 + row * cellHeight(), ch, fg, bg);
}

void Font::drawChar(int x, int y, unsigned char ch, unsigned fg, unsigned bg, unsigned char* buf, int width,
                    int height, int bytesPerPixel) const {
    render(ch, [&](int dx, int dy, bool isSet) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && px < width && py >= 0 && py < height)
            storePixel<std::endian::native>(&buf[(px + py * width) * bytesPerPixel], bytesPerPixel,
                                            isSet ? fg : bg);
    });
}

void Font::drawFixedChar(int col, int row, int x0, int y0, unsigned char ch, unsigned fg, unsigned bg,
                         unsigned char* buf, int width, int height, int bytesPerPixel) const {
    drawChar(x0 + col * cellWidth(), y0 + row * cellHeight(), ch, fg, bg, buf, width, height, bytesPerPixel);
}

} // namespace vexmir
