// A drive as a fuzz input. Volumes are mostly zeros, so the input lists only the other sectors, each
// as a 16-bit number followed by its bytes.
#pragma once

#include <cstddef>

namespace vexmir {

inline constexpr std::size_t kSparseSectorSize = 512, kSparseDriveSectors = 8192;

} // namespace vexmir
