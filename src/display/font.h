// A bitmap font of 256 glyphs, read from an "SFNT" file: a 17-byte header with the glyph height at
// offset 4, then for each glyph a width byte and one little-endian 16-bit word for each row, whose
// bit 0 is the leftmost pixel.
#pragma once

#include "display/colour.h"
#include "foundation/stream.h"

#include <vector>

namespace vexmir {

class SystemDisplay;

class Font : public Object {
public:
    /// Always true: a file that is too short throws an `IOException`.
    bool load(File& f);
    /// The space between the cells of the `drawFixed` operations.
    void setPadding(int x, int y);

    /// The width of the widest glyph. Narrower ones are centred in it.
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    /// Blends a glyph into the screen, with its top-left corner at (`x`, `y`).
    void drawChar2(SystemDisplay* d, int x, int y, unsigned char ch, Colour fg, Colour bg) const;
    /// The same at a cell of the grid that starts at (`x0`, `y0`).
    void drawFixedChar2(SystemDisplay* d, int col, int row, int x0, int y0, unsigned char ch, Colour fg,
                        Colour bg) const;

    // These store the values `fg` and `bg`, in host order, into a picture of the caller's.
    void drawChar(int x, int y, unsigned char ch, unsigned fg, unsigned bg, unsigned char* buf, int width,
                  int height, int bytesPerPixel) const;
    void drawFixedChar(int col, int row, int x0, int y0, unsigned char ch, unsigned fg, unsigned bg,
                       unsigned char* buf, int width, int height, int bytesPerPixel) const;

private:
    using Object::load;

    struct GlyphRow;
    GlyphRow glyphRow(unsigned char ch, int y) const;

    int cellWidth() const { return mWidth + mPaddingX; }
    int cellHeight() const { return mHeight + mPaddingY; }

    int mWidth = 0, mHeight = 0;
    int mPaddingX = 0, mPaddingY = 0;
    std::vector<std::uint8_t> mGlyphs;
};

} // namespace vexmir
