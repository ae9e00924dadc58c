// From the guest's pixels (the "client") to the host's (the "server").
#pragma once

#include "display/colour.h"

#include <span>

namespace vexmir {

/// The host's counterpart of a mode: 15-bit pixels for two bytes, else 32-bit ones.
DisplayCharacteristics serverModeFor(const DisplayCharacteristics& client);

/// Converts a whole picture from big-endian client pixels to host-order server pixels. The lines of
/// `to` are `server.width` pixels apart, which is at least `client.width`.
void convertFrame(const DisplayCharacteristics& client, std::span<const std::uint8_t> from,
                  const Palette& palette, const DisplayCharacteristics& server, std::span<std::uint8_t> to);

} // namespace vexmir
