// The display's life, its palette and its pixel drawing.
#include "display/display.h"

#include "display/font.h"
#include "display/pen.h"
#include "display/vt100.h"

#include <algorithm>
#include <cstdlib>

namespace vexmir {

SystemDisplay* gDisplay = nullptr;
std::uint8_t* framebuffer = nullptr;

SystemDisplay::SystemDisplay(const DisplayCharacteristics& mode) : mMode(mode), mPixels(mode.frameSize()) {
    // The pointer holds only as long as `mPixels` keeps its size.
    framebuffer = mPixels.data();
    if (mode.indexed) {
        mPalette.fill(0xffffff);
        std::ranges::copy(ansiPalette, mPalette.begin());
    }
}

SystemDisplay::~SystemDisplay() { framebuffer = nullptr; }

void SystemDisplay::setColor(int index, Colour colour) {
    // The cast turns a negative index into a huge one, so one comparison covers both ends.
    if (static_cast<std::size_t>(index) < mPalette.size())
        mPalette[index] = colour;
}

Colour SystemDisplay::getColor(int index) const {
    return static_cast<std::size_t>(index) < mPalette.size() ? mPalette[index] : 0;
}

void SystemDisplay::setHWCursor(int x, int y, bool visible, unsigned char* shape) {
    mHWCursor = {x, y, visible, shape};
    displayShow();
}

void SystemDisplay::fillRGB(int x, int y, int w, int h, Colour colour) {
    const Pen pen(mMode, colour);
    forEachPixel(x, y, w, h, [&](std::uint8_t* pixel, int, int) { pen.put(pixel); });
}

void SystemDisplay::fillRGBA(int x, int y, int w, int h, Colour colour) {
    const Pen pen(mMode, colour);
    forEachPixel(x, y, w, h, [&](std::uint8_t* pixel, int, int) { pen.blend(pixel); });
}

void SystemDisplay::drawBox(int x, int y, int w, int h, Colour border, Colour fill) {
    fillRGBA(x, y, w, h, fill);
    fillRGBA(x, y, w, 1, border);
    fillRGBA(x, y + h - 1, w, 1, border);
    fillRGBA(x, y + 1, 1, h - 2, border);
    fillRGBA(x + w - 1, y + 1, 1, h - 2, border);
}

void SystemDisplay::drawCircleFilled(int x, int y, int w, int h, int cx, int cy, int r, Colour border,
                                     Colour fill) {
    constexpr int kBorderTolerance = 36; // in squared pixels
    const auto square = [](std::int64_t n) { return n * n; };
    const Pen inside(mMode, fill), rim(mMode, border);
    forEachPixel(x, y, w, h, [&](std::uint8_t* pixel, int dx, int dy) {
        // Comparing squares needs no root. The tolerance is in squares too, so the rim thins as
        // `r` grows: for 20 it spans distances of about 19.1 to 20.9, while for 6 it reaches in to
        // the centre.
        const std::int64_t beyondRim = square(x + dx - cx) + square(y + dy - cy) - square(r);
        if (beyondRim < 0)
            inside.blend(pixel);
        if (std::abs(beyondRim) <= kBorderTolerance)
            rim.blend(pixel);
    });
}

void SystemDisplay::outText(int x, int y, Colour fg, Colour bg, const char* text) {
    // The advance is fixed, whatever the font's width. Without a font the loop ends at once, and a
    // line break is drawn as a glyph.
    constexpr int kAdvance = 8;
    for (; mFont && *text; ++text, x += kAdvance)
        mFont->drawChar2(this, x, y, *text, fg, bg);
}

} // namespace vexmir
