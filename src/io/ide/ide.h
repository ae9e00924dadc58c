// The IDE channel as the rest of the machine sees it: its start-up, and what each of its two drive
// positions holds.
#pragma once

#include "io/ide/ide_device.h"

#include <array>
#include <cstdint>

namespace vexmir {

/// Position 0 is the master, position 1 the slave.
inline constexpr int kIDEPositions = 2;

enum class IDEProtocol { ATA = 0, ATAPI = 1 };

/// Why the last packet command that failed did so.
struct SenseData {
    std::uint8_t key = 0;
    std::array<std::uint8_t, 4> information{};
    std::array<std::uint8_t, 4> commandSpecific{};
    std::array<std::uint8_t, 3> keySpecific{};
    std::uint8_t replaceableUnit = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
};

struct IDEConfig {
    bool installed = false;
    IDEProtocol protocol = IDEProtocol::ATA;
    bool lbaMode = false;

    // A disk's geometry.
    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::uint32_t sectorsPerTrack = 0;

    // A CD-ROM's packet in progress.
    SenseData senseData;
    std::uint8_t atapiCommand = 0;
    std::uint32_t atapiByteCount = 0; // of the current DRQ block
    std::int64_t atapiBytesLeft = 0;
    std::uint32_t atapiNextLBA = 0;
    std::uint32_t atapiBlocksLeft = 0;
    bool dmaMode = false;

    std::uint32_t bytesPerSector = 0;
    /// An `ATADeviceFile` or, with the ATAPI protocol, a `CDROMDeviceFile`. The module owns it.
    IDEDevice* device = nullptr;
};

void ide_init_config();
/// Opens the configured images and, if there are any, puts the controller on the PCI bus.
/// Throws a `MsgfException*` for a drive without an image key.
void ide_init();
/// Null for any position but 0 and 1.
IDEConfig* ide_get_config(int position);

} // namespace vexmir
