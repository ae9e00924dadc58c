// The display's life, its palette and its pixel drawing.
#include "display/display.h"

#include "display/font.h"
#include "display/vt100.h"

#include <algorithm>
#include <cstdlib>

namespace vexmir {

SystemDisplay* gDisplay = nullptr;
std::uint8_t* framebuffer = nullptr;

namespace {

/// Calls `visit(x, y)` for the pixels of the rectangle that are on the screen, line by line.
template <typename Visit>
void forEachPixel(const DisplayCharacteristics& mode, int x, int y, int w, int h, Visit visit) {
    const auto right = std::min<std::int64_t>(std::int64_t{x} + w, mode.width);
    const auto bottom = std::min<std::int64_t>(std::int64_t{y} + h, mode.height);
    for (int line = std::max(y, 0); line < bottom; ++line)
        for (int column = std::max(x, 0); column < right; ++column)
            visit(column, line);
}

} // namespace

SystemDisplay::SystemDisplay(const DisplayCharacteristics& mode) : mMode(mode), mPixels(mode.frameSize()) {
    framebuffer = mPixels.data();
    if (mode.indexed) {
        mPalette.fill(0xffffff);
        std::ranges::copy(ansiPalette, mPalette.begin());
    }
}

SystemDisplay::~SystemDisplay() { framebuffer = nullptr; }

void SystemDisplay::setColor(int index, Colour colour) {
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

void SystemDisplay::putPixelRGB(int x, int y, Colour colour) { fillRGB(x, y, 1, 1, colour); }

void SystemDisplay::fillRGB(int x, int y, int w, int h, Colour colour) {
    const Pen pen(mMode, colour);
    forEachPixel(mMode, x, y, w, h, [&](int px, int py) { pen.put(pixelAt(px, py)); });
}

void SystemDisplay::fillRGBA(int x, int y, int w, int h, Colour colour) {
    const Pen pen(mMode, colour);
    forEachPixel(mMode, x, y, w, h, [&](int px, int py) { putPixelRGBA(px, py, pen); });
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
    forEachPixel(mMode, x, y, w, h, [&](int px, int py) {
        const std::int64_t beyondRim = square(px - cx) + square(py - cy) - square(r);
        if (beyondRim < 0)
            putPixelRGBA(px, py, fill);
        if (std::abs(beyondRim) <= kBorderTolerance)
            putPixelRGBA(px, py, border);
    });
}

void SystemDisplay::outText(int x, int y, Colour fg, Colour bg, const char* text) {
    constexpr int kAdvance = 8;
    for (; mFont && *text; ++text, x += kAdvance)
        mFont->drawChar2(this, x, y, *text, fg, bg);
}

} // namespace vexmir
