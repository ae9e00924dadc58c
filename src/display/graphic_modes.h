// The screen modes that the machine can start in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexmir {

/// One graphics mode. A channel's shift and size locate it in a pixel value.
struct DisplayCharacteristics {
    std::int32_t width, height;
    std::int32_t bytesPerPixel;
    std::int32_t indexed;
    std::int32_t redShift, redSize;
    std::int32_t greenShift, greenSize;
    std::int32_t blueShift, blueSize;

    /// The bytes in one whole picture.
    constexpr std::size_t frameSize() const { return std::size_t(width) * height * bytesPerPixel; }
};

/// Indexed by the configuration key "ppc_start_resolution".
inline constexpr std::array<DisplayCharacteristics, 9> gGraphicModes{{
    {640, 480, 1, 1, 0, 8, 8, 8, 16, 8},
    {640, 480, 2, 0, 10, 5, 5, 5, 0, 5},
    {640, 480, 4, 0, 16, 8, 8, 8, 0, 8},
    {800, 600, 1, 1, 0, 8, 8, 8, 16, 8},
    {800, 600, 2, 0, 10, 5, 5, 5, 0, 5},
    {800, 600, 4, 0, 16, 8, 8, 8, 0, 8},
    {1024, 768, 1, 1, 0, 8, 8, 8, 16, 8},
    {1024, 768, 2, 0, 10, 5, 5, 5, 0, 5},
    {1024, 768, 4, 0, 16, 8, 8, 8, 0, 8},
}};

} // namespace vexmir
