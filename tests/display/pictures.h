// Reading back what was drawn.
#pragma once

#include "display/resources.h"
#include "support/fake_display.h"

namespace vexmir {

inline const DisplayCharacteristics& kIndexedMode = gGraphicModes[3];
inline const DisplayCharacteristics& k15BitMode = gGraphicModes[4];
inline const DisplayCharacteristics& k32BitMode = gGraphicModes[5];

inline ConstMemMapFile fileOver(const auto& bytes) {
    return {bytes.data(), static_cast<unsigned>(bytes.size())};
}

/// A pixel of `gDisplay`, as the guest would load it.
inline std::uint32_t pixel(int x, int y) {
    const DisplayCharacteristics& mode = gDisplay->mode();
    std::uint32_t value = 0;
    for (int i = 0; i < mode.bytesPerPixel; ++i)
        value = value << 8 | framebuffer[(y * mode.width + x) * mode.bytesPerPixel + i];
    return value;
}

/// The pixels of `gDisplay` that are not black.
inline int litPixels() {
    int count = 0;
    for (int y = 0; y < gDisplay->mode().height; ++y)
        for (int x = 0; x < gDisplay->mode().width; ++x)
            count += pixel(x, y) != 0;
    return count;
}

} // namespace vexmir
