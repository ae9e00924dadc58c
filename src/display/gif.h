// A reader for plain GIF files: one image that fills its logical screen and is not interlaced.
#pragma once

#include "display/colour.h"
#include "foundation/stream.h"

#include <vector>

namespace vexmir {

class SystemDisplay;

class Gif : public Object {
public:
    Gif() = default;
    /// Throws a `MsgfException` if `load` refuses the stream.
    explicit Gif(Stream& s);

    /// False for anything but a sound GIF file. A stream that ends early throws an `IOException`.
    bool load(Stream& s);
    /// Copies the image to the screen, with its top-left corner at (`x`, `y`).
    void draw(SystemDisplay* d, int x, int y) const;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    using Object::load;

    void readColourTable(Stream& s, std::uint8_t flags);

    /// Colour indexes, row after row. There are fewer than the image has room for if its data
    /// ended sooner; the rest is not drawn.
    std::vector<std::uint8_t> mPixels;
    Palette mColours{};
    int mWidth = 0, mHeight = 0;
};

} // namespace vexmir
