// The keys of the ADB keyboard: what they are called, and which host key stands for which.
#pragma once

#include "display/host/message.h"

#include <array>
#include <cstdint>

namespace vexmir {

/// In place of a key code: the guest has no such key.
inline constexpr std::uint8_t kAdbNone = 0xff;

/// By ADB code; empty for a code without a key.
extern const std::array<const char*, 128> adbKeyNames;

/// ADB codes by host key number.
extern const std::array<std::uint8_t, kHostKeyCount + 1> beosToAdbKey;

} // namespace vexmir
