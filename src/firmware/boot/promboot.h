// Finding the guest's boot program and making it ready to run.
#pragma once

namespace vexmir {

/// Follows the configured boot method. True when a program is loaded and the registers are set.
bool prom_load_boot_file();

} // namespace vexmir
