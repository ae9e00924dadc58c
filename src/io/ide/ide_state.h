// The state of the IDE channel, shared by the controller and the two command sets.
#pragma once

#include "io/ide/ide.h"
#include "io/ide/ide_registers.h"

namespace vexmir {

class IDE_Controller;

enum class TransferMode {
    Idle,
    PioRead,
    PioWrite,
    DmaArmed, ///< a DMA command waits for the bus master to be started
};

struct IDEState {
    // The registers, one set for both drives.
    std::uint8_t status = 0;
    std::uint8_t driveHead = 0;
    std::uint8_t deviceControl = 0;
    std::uint8_t error = 0;
    std::uint8_t features = 0;
    std::uint8_t sectorCount = 0; // ATAPI: the interrupt reason
    std::uint8_t sectorNumber = 0;
    std::uint16_t cylinder = 0; // ATAPI: the byte count
    int selectedDrive = 0;

    // The last command. Its drive and its blocks are fixed when it is written, so that nothing the
    // guest does to the registers meanwhile can send data to another place.
    std::uint8_t command = 0;
    bool commandIssued = false;
    int commandDrive = 0;
    TransferMode mode = TransferMode::Idle;
    std::uint32_t pioLBA = 0;
    std::uint32_t pioBlocks = 0;
    std::uint32_t dmaLBA = 0;
    std::uint32_t dmaBlocks = 0;
    std::uint8_t readMode = 0; // the `SectorPart`s of an ATAPI read
    bool sendsBlocks = false;  // the packet was such a read, the only kind that can use DMA
    /// The medium failed the command. A driver finds out only after it has moved the rest of its block.
    bool transferFailed = false;

    std::array<std::uint8_t, kMaxBlockSize> sectorBuffer{};
    std::uint32_t sectorPos = 0;
    std::uint32_t blockBytesDone = 0; // of the current ATAPI DRQ block
    std::uint32_t transferBlockSize = 0;

    std::array<IDEConfig, kIDEPositions> config;
    IDE_Controller* controller = nullptr; // owned by the PCI bus

    /// The position that the last command went to.
    IDEConfig& drive() { return config[commandDrive]; }

    // The data register's view of `sectorBuffer`.
    std::uint16_t takeWord() {
        sectorPos += 2;
        return sectorBuffer[sectorPos - 2] << 8 | sectorBuffer[sectorPos - 1];
    }
    void putWord(std::uint16_t word) {
        sectorBuffer[sectorPos++] = word >> 8;
        sectorBuffer[sectorPos++] = word;
    }
};

extern IDEState gIDEState;

} // namespace vexmir
