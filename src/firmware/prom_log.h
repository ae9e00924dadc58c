// The log unit that all of the firmware shares.
#pragma once

#include "foundation/log.h"

namespace vexmir {

inline constexpr Log kPromLog{"IO/PROM"};

} // namespace vexmir
