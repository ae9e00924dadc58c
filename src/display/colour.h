// Colour words for drawing, and colour pairs for the text console.
#pragma once

#include "display/graphic_modes.h"

#include <array>
#include <cstdint>

namespace vexmir {

/// 0xAABBGGRR. Alpha 0xff is opaque, 0 transparent.
using Colour = std::uint32_t;

using Palette = std::array<Colour, 256>;

constexpr Colour opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xff000000 | blue << 16 | green << 8 | red;
}

/// The console's colours, in VGA order.
inline constexpr std::array<Colour, 16> ansiPalette{
    0xff222222, 0xffaa0000, 0xff00aa00, 0xffaaaa00, 0xff0000aa, 0xffaa00aa, 0xff00aaaa, 0xffaaaaaa,
    0xff555555, 0xffff5555, 0xff55ff55, 0xffffff55, 0xff5555ff, 0xffff55ff, 0xff55ffff, 0xffffffff,
};

/// One half of a colour pair: a colour or `VcTransparent`, with or without `VcBright`.
enum ConsoleColour : std::uint8_t {
    VcBlack,
    VcBlue,
    VcGreen,
    VcCyan,
    VcRed,
    VcMagenta,
    VcYellow,
    VcGrey,
    VcTransparent,
    VcBright = 0x80,
};

/// A colour pair ("vcp") has the foreground in its high byte and the background in its low byte.
constexpr int makeVcp(int foreground, int background) { return foreground << 8 | background; }
constexpr int vcpForeground(int vcp) { return vcp >> 8 & 0xff; }
constexpr int vcpBackground(int vcp) { return vcp & 0xff; }

inline constexpr int kDefaultVcp = makeVcp(VcGrey, VcBlack);

/// `fresh`, with its transparent halves taken from `old`. An inherited half that would make the text
/// invisible moves on to the next colour.
int mergeVcp(int old, int fresh);

/// Where a pixel value keeps one of red, green and blue.
struct Channel {
    int shift, size;

    bool operator==(const Channel&) const = default;

    constexpr std::uint32_t mask() const { return ((1U << size) - 1) << shift; }
    constexpr std::uint32_t extract(std::uint32_t pixel) const { return (pixel & mask()) >> shift; }
    /// This channel of `pixel`, widened or narrowed to the size of `to`.
    constexpr std::uint32_t scaled(std::uint32_t pixel, Channel to) const {
        return to.size >= size ? extract(pixel) << (to.size - size) : extract(pixel) >> (size - to.size);
    }
};

/// Red, green and blue.
using PixelLayout = std::array<Channel, 3>;

inline constexpr PixelLayout kColourLayout{{{0, 8}, {8, 8}, {16, 8}}};

constexpr PixelLayout layoutOf(const DisplayCharacteristics& mode) {
    return {
        {{mode.redShift, mode.redSize}, {mode.greenShift, mode.greenSize}, {mode.blueShift, mode.blueSize}}};
}

constexpr std::uint32_t convertPixel(std::uint32_t pixel, const PixelLayout& from, const PixelLayout& to) {
    const auto channel = [&](int i) { return from[i].scaled(pixel, to[i]) << to[i].shift; };
    return channel(0) | channel(1) | channel(2);
}

} // namespace vexmir
