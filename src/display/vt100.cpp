// What the terminal does: cursor, scrolling, erasing, modes and colours.
#include "display/vt100.h"

#include "display/display.h"
#include "foundation/format.h"

#include <algorithm>
#include <string>

namespace vexmir {
namespace {

enum Mode { InsertMode = 4, NewLineMode = 20 };
enum PrivateMode { CursorKeysMode = 1, OriginMode = 6, AutoWrapMode = 7 };
enum ErasedPart { FromCursor = 0, ToCursor = 1, Whole = 2 };
enum Rendition {
    Normal = 0,
    Bold = 1,
    FirstForeground = 30,
    DefaultForeground = 39,
    FirstBackground = 40,
    DefaultBackground = 49,
};

/// Console colours in ANSI order.
constexpr std::array<int, 8> kAnsiColours{VcBlack, VcRed,     VcGreen, VcYellow,
                                          VcBlue,  VcMagenta, VcCyan,  VcGrey};

/// Empty for a value that is no colour.
std::string vcToAnsiCode(int vc, Rendition first) {
    // The bright bit is masked out for the search and returns as ";1". The place in the table is
    // the ANSI offset: bright `VcRed` as a foreground gives "31;1".
    const auto found = std::ranges::find(kAnsiColours, vc & ~VcBright);
    if (found == kAnsiColours.end())
        return {};
    return std::to_string(first + (found - kAnsiColours.begin())) + (vc & VcBright ? ";1" : "");
}

} // namespace

// The longest result has two bright halves, as in ESC "[37;1;47;1m": 12 characters and the
// terminator fill `kAnsiColourSize`. If both halves are transparent, the string is empty.
void vcpToAnsi(char* buf, int vcp) {
    const std::string fg = vcToAnsiCode(vcpForeground(vcp), FirstForeground);
    const std::string bg = vcToAnsiCode(vcpBackground(vcp), FirstBackground);
    *buf = '\0';
    if (!fg.empty() || !bg.empty())
        kz_snprintf(buf, kAnsiColourSize, "\033[%s%s%sm", fg.c_str(), fg.empty() || bg.empty() ? "" : ";",
                    bg.c_str());
}

VT100Display::VT100Display(int columns, int rows, SystemDisplay* display, int vcp)
    : mDisplay(display), mColumns(columns), mRows(rows), mBottom(rows), mColour(vcp), mDefaultColour(vcp) {
    mDisplay->fillAllVT(vcp, ' ');
}

// Drops any scroll region and pulls both cursor positions inside the new size. Nothing is redrawn
// here.
void VT100Display::setBounds(int columns, int rows) {
    mColumns = columns;
    mRows = rows;
    mTop = 0;
    mBottom = rows;
    for (Position* position : {&mCursor, &mSaved})
        *position = {std::min(position->x, columns - 1), std::min(position->y, rows - 1)};
}

void VT100Display::getCursor(int& x, int& y) const {
    x = mCursor.x;
    y = mCursor.y;
}

// `mBottom` is exclusive: with `mTop` 4 and `mBottom` 10, origin mode keeps the cursor in rows 4
// to 9.
void VT100Display::gotoXY(int x, int y) {
    mCursor.x = std::clamp(x, 0, mColumns - 1);
    mCursor.y = mOriginMode ? std::clamp(y, mTop, mBottom - 1) : std::clamp(y, 0, mRows - 1);
}

void VT100Display::gotoAbsXY(int x, int y) { gotoXY(x, mOriginMode ? y + mTop : y); }

void VT100Display::putChar(std::uint8_t ch) {
    // Codes below the space are drawn as characters 128 to 159, so 1 becomes 129.
    mDisplay->drawChar(mCursor.x, mCursor.y, mColour, ch < ' ' ? ch + 128 : ch);
    // Wrapping happens as soon as the last column is written, and may scroll. With wrapping off,
    // the cursor stays there and the next character overwrites this one.
    if (mCursor.x < mColumns - 1) {
        ++mCursor.x;
    } else if (mAutoWrap) {
        doCR();
        doLF();
    }
}

// Scrolls only from the region's last row. Below the region the cursor moves down without
// scrolling and stops at the last row of the console.
void VT100Display::doLF() {
    if (mCursor.y + 1 == mBottom)
        scrollDown(mTop, mBottom, 1);
    else if (mCursor.y < mRows - 1)
        ++mCursor.y;
}

// The mirror image of `doLF`: it scrolls only from the region's first row.
void VT100Display::doRI() {
    if (mCursor.y == mTop)
        scrollUp(mTop, mBottom, 1);
    else if (mCursor.y > 0)
        --mCursor.y;
}

void VT100Display::doBS() { mCursor.x = std::max(mCursor.x - 1, 0); }

// Goes to the next multiple of 8, even from a tab stop: 5 leads to 8, and 8 to 16. In 80 columns,
// 79 stays 79.
void VT100Display::doTab() {
    constexpr int kTabWidth = 8;
    mCursor.x = std::min((mCursor.x / kTabWidth + 1) * kTabWidth, mColumns - 1);
}

/// Also repaints every row from column `x` on, which is what shows cells that were moved.
void VT100Display::blank(int x, int y, int w, int h) { mDisplay->fillVT(x, y, w, h, mColour, ' '); }

// Changes only the stored cells; the screen shows them after the `blank` that follows in both
// scroll methods.
void VT100Display::copyRow(int from, int to) {
    const auto source = mDisplay->consoleRow(from), target = mDisplay->consoleRow(to);
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

void VT100Display::scrollDown(int top, int bottom, int n) {
    // A count above the region's height clears the whole region.
    n = std::min(n, bottom - top);
    if (n <= 0)
        return;
    // Runs from the top, so that each row is read before it is overwritten. With rows 0 to 9 and
    // `n` 3, row 0 takes row 3, row 6 takes row 9, and rows 7 to 9 are blanked.
    for (int row = top; row < bottom - n; ++row)
        copyRow(row + n, row);
    blank(0, bottom - n, mColumns, n);
}

void VT100Display::scrollUp(int top, int bottom, int n) {
    n = std::min(n, bottom - top);
    if (n <= 0)
        return;
    // Runs from the bottom for the same reason, as the text now moves down.
    for (int row = bottom - 1; row >= top + n; --row)
        copyRow(row - n, row);
    blank(0, top, mColumns, n);
}

void VT100Display::eraseInLine(int part) {
    switch (part) {
    case FromCursor: return blank(mCursor.x, mCursor.y, mColumns - mCursor.x, 1);
    case ToCursor: return blank(0, mCursor.y, mCursor.x + 1, 1);
    case Whole: return blank(0, mCursor.y, mColumns, 1);
    }
}

// The cursor's own row is left to `eraseInLine`, and the full rows below or above it follow. With
// the cursor in row 5 of 25, `FromCursor` clears 19 more rows, from row 6.
void VT100Display::eraseInDisplay(int part) {
    eraseInLine(part);
    switch (part) {
    case FromCursor: return blank(0, mCursor.y + 1, mColumns, mRows - mCursor.y - 1);
    case ToCursor: return blank(0, 0, mColumns, mCursor.y);
    case Whole: return mDisplay->fillAllVT(mColour, ' ');
    }
}

// Cells pushed past the end of the row are lost. `blank` then clears the gap and repaints the
// shifted rest.
void VT100Display::insertChars(int n) {
    const auto row = mDisplay->consoleRow(mCursor.y);
    if (mCursor.x < std::ssize(row))
        std::shift_right(row.begin() + mCursor.x, row.end(), n);
    blank(mCursor.x, mCursor.y, n, 1);
}

void VT100Display::deleteChars(int n) {
    const auto row = mDisplay->consoleRow(mCursor.y);
    // Draws each moved cell itself, because the `blank` below repaints only from the tail on. In
    // 80 columns, with the cursor at 10 and `n` 3, column 10 takes 13, 76 takes 79, and 77 to 79
    // are cleared.
    for (int x = mCursor.x; x + n < std::ssize(row); ++x)
        mDisplay->drawChar(x, mCursor.y, row[x + n].vcp, row[x + n].ch);
    blank(mColumns - n, mCursor.y, n, 1);
}

/// The rows count from 1, and both belong to the region.
void VT100Display::setScrollRegion(int first, int last) {
    // A region needs at least two rows. A bad pair leaves the old region and the cursor as they
    // were.
    if (first <= 0 || first >= last || last > mRows)
        return;
    // Rows 5 to 10 become `mTop` 4 and `mBottom` 10. Both must be set before the cursor goes home,
    // which in origin mode is the region's first row.
    mTop = first - 1;
    mBottom = last;
    gotoAbsXY(0, 0);
}

// Unknown numbers are ignored, here and in `setPrivateMode`.
void VT100Display::setMode(int mode, bool on) {
    switch (mode) {
    case InsertMode: mInsertMode = on; break;
    case NewLineMode: mAutoNewLine = on; break;
    }
}

void VT100Display::setPrivateMode(int mode, bool on) {
    switch (mode) {
    case CursorKeysMode: mCursorKeys = on; break;
    case OriginMode: mOriginMode = on; break;
    case AutoWrapMode: mAutoWrap = on; break;
    }
}

// Adds the bright bit again for each new colour, so that bold outlasts a change of foreground. The
// background never gets it.
void VT100Display::setForeground(int vc) {
    mColour = makeVcp(mBright ? vc | VcBright : vc, vcpBackground(mColour));
}

void VT100Display::setBackground(int vc) { mColour = makeVcp(vcpForeground(mColour), vc); }

void VT100Display::setGraphicRendition(int n) {
    // Accepts eight values from `first`, so 30 to 37 and 40 to 47; 38 and 48 match no branch and
    // leave the colour as it is.
    const auto isColourFrom = [n](int first) { return n >= first && n < first + std::ssize(kAnsiColours); };
    if (n == Normal) {
        mBright = false;
        mColour = mDefaultColour;
    } else if (n == Bold) {
        // Set first, because `setForeground` reads it to brighten the current colour.
        mBright = true;
        setForeground(vcpForeground(mColour));
    } else if (isColourFrom(FirstForeground)) {
        setForeground(kAnsiColours[n - FirstForeground]);
    } else if (n == DefaultForeground) {
        setForeground(vcpForeground(mDefaultColour));
    } else if (isColourFrom(FirstBackground)) {
        setBackground(kAnsiColours[n - FirstBackground]);
    } else if (n == DefaultBackground) {
        setBackground(vcpBackground(mDefaultColour));
    }
    termifyColor(mColour);
}

} // namespace vexmir
