// The processor's way into the firmware. The firmware module defines the variable and the function.
#pragma once

#include <cstdint>

namespace vexmir {

/// Executed at `gPromOSIEntry`, this word calls the firmware. Anywhere else it is undefined.
inline constexpr std::uint32_t kFirmwareCallOpcode = 0x00345678;

/// The effective address of the client interface.
extern std::uint32_t gPromOSIEntry;

/// Serves the client-interface request that r3 points to and sets `next_pc`.
void call_prom_osi();

} // namespace vexmir
