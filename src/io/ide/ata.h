// The ATA command set, as the controller drives it. Everything acts on `gIDEState.drive()`.
#pragma once

#include <cstdint>

namespace vexmir {

/// A write to the command register.
void ata_execute(std::uint8_t command);
/// Ends the command with the error bit, `error` in the error register, and the interrupt.
void ata_fail(std::uint8_t error);

/// Offers the drive's IDENTIFY data.
void ata_identify();

// The commands that move sectors. They need a disk.
void ata_read_sectors();
void ata_write_sectors();
void ata_start_dma();

// The data register during those commands and IDENTIFY.
std::uint16_t ata_read_data();
void ata_write_data(std::uint16_t word);

/// Whether the bus master is set to move data the way the waiting command does; warns if not.
bool ata_check_dma_direction(bool toMemory);
/// Ends the waiting DMA command, as failed unless all its sectors were moved.
void ata_end_dma(std::uint32_t sectorsMoved);

} // namespace vexmir
