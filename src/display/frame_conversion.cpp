/*
 * Converts the guest's picture line by line into host pixels. `serverModeFor` picks the host
 * format, and `convertFrame` cuts both buffers into lines for `convertLine`, which only swaps
 * bytes if the formats agree, and otherwise rebuilds each pixel channel by channel, looking up
 * one-byte pixels in the palette first.
 */
#include "display/frame_conversion.h"

#include "display/pen.h"

namespace vexmir {
namespace {

constexpr PixelLayout kRgb15{{{10, 5}, {5, 5}, {0, 5}}};
constexpr PixelLayout kRgb32{{{16, 8}, {8, 8}, {0, 8}}};

using ClientLine = std::span<const std::uint8_t>;
using ServerLine = std::span<std::uint8_t>;

/// The usual case: only the byte order differs. The compiler makes vector code of this.
template <typename Pixel>
void swapLine(ClientLine from, ServerLine to, const PixelLayout& layout) {
    // Bits outside the channels are cleared: with `kRgb15` the mask is 0x7fff, so the top bit is
    // dropped.
    const Pixel used = layout[0].mask() | layout[1].mask() | layout[2].mask();
    for (std::size_t i = 0; i < from.size() / sizeof(Pixel); ++i) {
        const std::size_t offset = i * sizeof(Pixel);
        store_ordered<Pixel, std::endian::native>(&to[offset], load_be<Pixel>(&from[offset]) & used);
    }
}

void convertLine(const DisplayCharacteristics& client, ClientLine from, const Palette& palette,
                 const DisplayCharacteristics& server, ServerLine to) {
    const PixelLayout clientLayout = layoutOf(client), serverLayout = layoutOf(server);
    const int size = client.bytesPerPixel;
    if (clientLayout == serverLayout && size == server.bytesPerPixel)
        return size == 2 ? swapLine<std::uint16_t>(from, to, serverLayout)
                         : swapLine<std::uint32_t>(from, to, serverLayout);

    for (int x = 0; x < client.width; ++x) {
        const std::uint32_t pixel = loadPixel<std::endian::big>(&from[x * size], size);
        // Channels are shifted to their new size: a 6-bit green of 63 becomes 63 >> 1 = 31 in
        // `kRgb15`. Palette colours are taken apart by the client's layout too, so an indexed mode
        // must describe its channels as `kColourLayout` does.
        storePixel<std::endian::native>(
            &to[x * server.bytesPerPixel], server.bytesPerPixel,
            convertPixel(size == 1 ? palette[pixel] : pixel, clientLayout, serverLayout));
    }
}

} // namespace

DisplayCharacteristics serverModeFor(const DisplayCharacteristics& client) {
    // One-byte pixels get four, since palette colours have 8 bits a channel.
    const int size = client.bytesPerPixel == 2 ? 2 : 4;
    const auto [red, green, blue] = size == 2 ? kRgb15 : kRgb32;
    return {client.width, client.height, size,       0,          red.shift,
            red.size,     green.shift,   green.size, blue.shift, blue.size};
}

void convertFrame(const DisplayCharacteristics& client, std::span<const std::uint8_t> from,
                  const Palette& palette, const DisplayCharacteristics& server, std::span<std::uint8_t> to) {
    const std::size_t clientLine = client.width * client.bytesPerPixel;
    // The server's lines may be longer: at 832 four-byte pixels they start 3328 bytes apart, and
    // an 800-pixel client leaves the last 32 of each untouched.
    const std::size_t serverLine = server.width * server.bytesPerPixel;
    for (int y = 0; y < client.height; ++y)
        convertLine(client, from.subspan(y * clientLine, clientLine), palette, server,
                    to.subspan(y * serverLine, serverLine));
}

} // namespace vexmir
