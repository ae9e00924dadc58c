// CUDA, the system controller behind the ADB keyboard and mouse and the clock. The guest exchanges
// packets with it a byte at a time, through the shift register of a VIA.
#pragma once

#include <cstdint>

namespace vexmir {

// Every register is one byte, whatever `size` says.
void cuda_read(std::uint32_t addr, std::uint32_t& data, int size);
void cuda_write(std::uint32_t addr, std::uint32_t data, int size);
bool cuda_can_inspect(std::uint32_t addr);

/// If the controller is idle, turns the next host event into a packet for the guest. True when it
/// did, and also while a transfer is running.
bool cuda_interrupt();

void cuda_init_config();
void cuda_init();

} // namespace vexmir
