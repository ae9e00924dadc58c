// The ATAPI packet protocol and the CD-ROM's commands. Everything acts on `gIDEState.drive()`, which
// must be a CD-ROM.
#pragma once

#include "io/ide/cdrom_device.h"

#include <array>
#include <cstdint>
#include <span>

namespace vexmir {

using Packet = std::array<std::uint8_t, 12>;

CDROMDevice& atapi_drive();

/// The PACKET command: asks the guest for a packet.
void atapi_request_packet();
// The data register: the packet goes in, the reply or the blocks come out.
void atapi_write_data(std::uint16_t word);
std::uint16_t atapi_read_data();
/// Ends the waiting DMA read, as failed unless all its blocks were moved.
void atapi_end_dma(std::uint32_t blocksMoved);

/// Runs the packet's command, which answers with one of the four functions below.
void atapi_execute(const Packet& packet);

/// A sense key with its additional sense code.
struct CheckCondition {
    std::uint8_t key, asc;
};

inline constexpr CheckCondition kNotReady{2, 0x3a}, kMediumError{3, 0x11}, kOutOfRange{5, 0x21},
    kInvalidField{5, 0x24}, kSavingUnsupported{5, 0x39};

void atapi_succeed();
void atapi_fail(CheckCondition condition);
/// Offers at most `allocation` bytes of the reply; 0 allows one DRQ block.
void atapi_reply(const Packet& packet, std::span<const std::uint8_t> reply, std::uint32_t allocation);
/// Offers blocks of `blockSize` bytes, made of the parts in `readMode`, by PIO or DMA as the guest asked.
/// With a block size of 0 the command just succeeds.
void atapi_send_blocks(const Packet& packet, std::uint32_t first, std::uint32_t count,
                       std::uint32_t blockSize);

} // namespace vexmir
