// Start-up of the machine's devices.
#pragma once

namespace vexmir {

/// Declares the devices' configuration keys.
void io_init_config();
/// Builds the devices from the configuration, in their power-on state.
void io_init();

} // namespace vexmir
