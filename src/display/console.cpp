// The display's text console: a grid of cells that the terminal fills and the font draws.
#include "display/display.h"

#include "display/font.h"
#include "display/vt100.h"
#include "foundation/format.h"

#include <algorithm>
#include <cstring>

namespace vexmir {

int mergeVcp(int old, int fresh) {
    const auto isTransparent = [](int vc) { return (vc & ~VcBright) == VcTransparent; };
    // The mask keeps the result among the eight plain colours: it drops `VcBright` and wraps grey
    // (7) to black (0).
    const auto following = [](int vc) { return (vc + 1) & VcGrey; };

    const bool oldForeground = isTransparent(vcpForeground(fresh));
    const bool oldBackground = isTransparent(vcpBackground(fresh));
    int foreground = vcpForeground(oldForeground ? old : fresh);
    int background = vcpBackground(oldBackground ? old : fresh);
    // With `old` grey on black (0x0700) and `fresh` transparent on grey (0x0807), both halves
    // become 7, so the foreground moves on to 0 and the result is 0x0007.
    if (oldForeground && foreground != VcTransparent && foreground == background)
        foreground = following(background);
    if (oldBackground && background != VcTransparent && background == foreground)
        background = following(background);
    return makeVcp(foreground, background);
}

bool SystemDisplay::openVT(int columns, int rows, int x, int y, File& fontFile) {
    closeVT();
    mFont = std::make_unique<Font>();
    if (!mFont->load(fontFile))
        return false;

    mColumns = columns;
    mRows = rows;
    mConsoleX = x;
    mConsoleY = y;
    // `closeVT` emptied the vector, so every cell starts zeroed. Font and grid are in place before
    // the terminal is given this display.
    mCells.resize(std::size_t(columns) * rows);
    mTerminal = std::make_unique<VT100Display>(columns, rows, this, kDefaultVcp);
    mTerminal->setAutoNewLine(true);
    return true;
}

// Zero rows make `consoleRow` return empty spans, so later drawing does nothing. The font stays
// for `outText`.
void SystemDisplay::closeVT() {
    mTerminal.reset();
    mCells.clear();
    mColumns = mRows = 0;
}

void SystemDisplay::print(const char* text) {
    if (mTerminal)
        mTerminal->termWrite(text, static_cast<int>(std::strlen(text)));
}

void SystemDisplay::printf(const char* fmt, ...) {
    char text[kFormatBufferSize];
    std::va_list args;
    va_start(args, fmt);
    kz_vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    print(text);
}

void SystemDisplay::setAnsiColor(int vcp) {
    char sequence[kAnsiColourSize];
    vcpToAnsi(sequence, vcp);
    print(sequence);
}

std::span<ConsoleCell> SystemDisplay::consoleRow(int row) {
    if (row < 0 || row >= mRows)
        return {};
    return std::span(mCells).subspan(std::size_t(row) * mColumns, mColumns);
}

void SystemDisplay::drawChar(int col, int row, int vcp, unsigned char ch) {
    // A row off the grid yields an empty span, so this comparison rejects it along with a column
    // that is too large.
    if (col < 0 || col >= std::ssize(consoleRow(row)))
        return;
    consoleRow(row)[col] = {ch, static_cast<std::uint16_t>(vcp)};
    paintCell(col, row);
}

void SystemDisplay::fillVT(int x, int y, int w, int h, int vcp, unsigned char ch) {
    for (int row = 0; row < mRows; ++row) {
        // Subtracting in 64 bits keeps extreme arguments from overflowing. A negative start still
        // uses up its share: `x` = -2 and `w` = 5 fill columns 0 to 2.
        const bool rowIsFilled = row >= y && std::int64_t{row} - y < h;
        for (int col = std::max(x, 0); col < mColumns; ++col) {
            ConsoleCell& cell = consoleRow(row)[col];
            if (rowIsFilled && std::int64_t{col} - x < w)
                cell = {ch, static_cast<std::uint16_t>(mergeVcp(cell.vcp, vcp))};
            paintCell(col, row);
        }
    }
}

void SystemDisplay::fillAllVT(int vcp, unsigned char ch) { fillVT(0, 0, mColumns, mRows, vcp, ch); }

Colour SystemDisplay::cellColour(int vc) const {
    // Bright red, 0x84, becomes 4 + 8 = 12. An indexed mode gets that number itself, as the
    // palette starts out with the same sixteen colours.
    const unsigned index = vc & VcBright ? (vc & 0x0f) + 8 : vc;
    return mMode.indexed ? index : ansiPalette[index % ansiPalette.size()];
}

// The cell must exist and a font be loaded; neither is checked here.
void SystemDisplay::paintCell(int col, int row) {
    const ConsoleCell cell = consoleRow(row)[col];
    mFont->drawFixedChar2(this, col, row, mConsoleX, mConsoleY, cell.ch, cellColour(vcpForeground(cell.vcp)),
                          cellColour(vcpBackground(cell.vcp)));
}

} // namespace vexmir
