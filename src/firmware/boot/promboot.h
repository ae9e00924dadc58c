// Finding the guest's boot program and making it ready to run.
#pragma once

#include <cstdint>

namespace vexmir {

/// The partition that was booted and the phandle of its disk node; -1 until there is one. A path
/// without a partition number refers to it.
inline int gBootPartNum = -1;
inline std::uint32_t gBootNodeID = -1;

/// Follows the configured boot method. True when a program is loaded and the registers are set.
bool prom_load_boot_file();

} // namespace vexmir
