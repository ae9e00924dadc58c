// The one way in which an instruction changes the machine state register.
#pragma once

#include <cstdint>

namespace vexmir {

/// Ends the process if `value` asks for a mode that is not emulated, such as little-endian.
void ppc_set_msr(std::uint32_t value);

} // namespace vexmir
