/*
 * Blends a translucent colour into a stored pixel channel by channel, in the mode's own layout,
 * and ends the process on an impossible pixel size.
 */
#include "display/pen.h"

#include "foundation/format.h"
#include "foundation/sys_process.h"

namespace vexmir {

void badPixelSize(SourceSite site) {
    kz_printf("internal error in %s:%d\n", site.module().c_str(), site.line);
    sys_exit(1);
}

// With one byte to a pixel, the colour's low byte is a palette index.
Pen::Pen(const DisplayCharacteristics& mode, Colour colour)
    : mLayout(layoutOf(mode)), mSize(mode.bytesPerPixel), mAlpha(colour >> 24),
      mValue(mSize == 1 ? colour & 0xff : convertPixel(colour, kColourLayout, mLayout)) {}

void Pen::mix(std::uint8_t* pixel) const {
    const std::uint32_t old = loadPixel<std::endian::big>(pixel, mSize);
    std::uint32_t mixed = 0;
    for (const Channel channel : mLayout) {
        // Weights the two colours by alpha and its complement, which add up to 255. With alpha
        // 176, 31 over 0 gives 5456 / 255 = 21.
        const std::uint32_t sum =
            mAlpha * channel.extract(mValue) + (kOpaque - mAlpha) * channel.extract(old);
        mixed |= sum / kOpaque << channel.shift;
    }
    storePixel<std::endian::big>(pixel, mSize, mixed);
}

} // namespace vexmir
