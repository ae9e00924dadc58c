// The 8192 bytes of non-volatile RAM, one at every 16th address. They are kept in a host file and
// nowhere else, so whatever the guest wrote survives however the process ends.
#pragma once

#include <cstdint>

namespace vexmir {

void nvram_read(std::uint32_t addr, std::uint32_t& data, int size);
void nvram_write(std::uint32_t addr, std::uint32_t data, int size);
bool nvram_can_inspect(std::uint32_t addr, int size);

/// The checksum of a 16-byte partition header.
std::uint8_t nvram_header_checksum(const unsigned char* header);

void nvram_init_config();
/// Opens the file, or creates it when it is missing.
void nvram_init();
void nvram_done();

} // namespace vexmir
