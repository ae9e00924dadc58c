// Start-up of the machine's devices. The accesses that reach them, `io_mem_read` and its kin, are
// declared in cpu/device_seam.h.
#pragma once

#include "cpu/device_seam.h"

#include <cstdint>

namespace vexmir {

/// Declares the devices' configuration keys.
void io_init_config();
/// Builds the devices from the configuration, in their power-on state.
void io_init();

/// Whether a read of `size` bytes (up to 8) at `pa`, above RAM, would only deliver a value: change no
/// device, raise nothing and not end the process. The debugger reads nothing else.
bool io_mem_can_inspect(std::uint32_t pa, int size);

// The same accesses for translated code, which keeps the address of the current instruction in
// `gCPU.code_base` and `gCPU.code_offset`. The interpreter does not use them.
AccessResult io_mem_read_glue(std::uint32_t pa, std::uint32_t& value, int size);
AccessResult io_mem_write_glue(std::uint32_t pa, std::uint32_t value, int size);
AccessResult io_mem_read64_glue(std::uint32_t pa, std::uint64_t& value);
AccessResult io_mem_write64_glue(std::uint32_t pa, std::uint64_t value);

} // namespace vexmir
