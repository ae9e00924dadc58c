// Single pixels of the guest's screen: big-endian values of 1, 2 or 4 bytes.
#pragma once

#include "display/colour.h"
#include "foundation/endianess.h"
#include "foundation/source_site.h"

namespace vexmir {

/// Reports an internal error and ends the process with status 1.
[[noreturn, gnu::cold]] void badPixelSize(SourceSite site = SourceSite::here());

template <std::endian Order>
std::uint32_t loadPixel(const std::uint8_t* pixel, int size) {
    switch (size) {
    case 1: return *pixel;
    case 2: return load_ordered<std::uint16_t, Order>(pixel);
    case 4: return load_ordered<std::uint32_t, Order>(pixel);
    default: badPixelSize();
    }
}

template <std::endian Order>
void storePixel(std::uint8_t* pixel, int size, std::uint32_t value) {
    switch (size) {
    case 1: *pixel = value; break;
    case 2: store_ordered<std::uint16_t, Order>(pixel, value); break;
    case 4: store_ordered<std::uint32_t, Order>(pixel, value); break;
    default: badPixelSize();
    }
}

/// A colour converted to a mode once, to draw many pixels with.
class Pen {
public:
    Pen(const DisplayCharacteristics& mode, Colour colour);

    void put(std::uint8_t* pixel) const { storePixel<std::endian::big>(pixel, mSize, mValue); }
    void blend(std::uint8_t* pixel) const { mAlpha == kOpaque ? put(pixel) : mix(pixel); }

private:
    static constexpr std::uint32_t kOpaque = 255;

    void mix(std::uint8_t* pixel) const;

    PixelLayout mLayout;
    int mSize;
    std::uint32_t mAlpha;
    std::uint32_t mValue;
};

} // namespace vexmir
