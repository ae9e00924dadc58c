// The built-in font and pictures. The build makes their definitions from the files in resources/.
#pragma once

#include <cstdint>
#include <span>

namespace vexmir {

/// An SFNT file of 8 x 15 pixel glyphs in Latin-1 order.
extern const std::span<const std::uint8_t> ppc_font;
/// The logo, a GIF file of 417 x 110 pixels.
extern const std::span<const std::uint8_t> ppc_img;
/// The change-CD button, a GIF file of 115 x 25 pixels.
extern const std::span<const std::uint8_t> ppc_button_changecd;

} // namespace vexmir
