// A guest's IDE driver in small: it knows the controller only by its ports.
#pragma once

#include "io/device_bus.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexmir {

// Plays the guest's part through reads and writes on the bus and keeps no state of its own. For a
// disk command issue() comes first and readData() or writeData() moves the words; sendPacket()
// does the like for packets to the selected drive. For DMA, setTable() comes first, then
// startDma() and the command in either order, and stopDma() last.
struct IdeDriver {
    using Bus = DeviceBus;

    static constexpr PciSlot kSlot{1, 1};
    static constexpr int kIrq = 26;
    static constexpr std::uint32_t kSector = 512, kCylinder = 16 * 63 * kSector;

    // A port can have two names: 0x1c47 is read as Status and written as Command.
    enum Register : std::uint32_t {
        Data = Bus::kPorts + 0x1c40,
        Error,
        Count,
        Sector,
        CylinderLow,
        CylinderHigh,
        DriveHead,
        Status,
        Features = Error,
        Command = Status,
        Control = Bus::kPorts + 0x1c32,
        DmaCommand = Bus::kPorts + 0x1c00,
        DmaInterrupt,
        DmaStatus,
        DmaTable = DmaCommand + 4,
    };
    // These are whole register values, so a comparison also fails on an unexpected extra bit.
    // WantsData is Done with 0x08 added for the data request.
    enum StatusValue { Idle = 0x40, Failed = 0x41, Done = 0x50, WantsData = 0x58 };
    enum ErrorValue { Aborted = 0x04, IdNotFound = 0x10 };
    enum DmaStatusBit { DmaActive = 1, DmaError = 2, DmaDone = 4 };
    enum AtaCode { Read = 0x20, Write = 0x30, ReadDma = 0xc8, WriteDma = 0xca, Identify = 0xec };
    enum Direction { ToDrive = 0, ToMemory = 8 };

    struct Region {
        std::uint32_t address, size;
    };
    using Regions = std::vector<Region>;

    static constexpr std::uint32_t kTable = 0x1000, kBuffer = 0x100000;

    /// The configuration lines for a drive at "master" or "slave".
    static std::string driveAt(const std::string& position, const std::string& image) {
        const std::string key = "pci_ide0_" + position;
        return key + "_installed = 1\n" + key + "_image = \"" + image + "\"\n";
    }

    static int in(Register port) { return Bus::read8(port); }
    static void out(Register port, std::uint8_t value) { Bus::write8(port, value); }
    static int cylinder() { return in(CylinderHigh) << 8 | in(CylinderLow); }
    static void setCylinder(std::uint16_t value) {
        out(CylinderLow, value);
        out(CylinderHigh, value >> 8);
    }
    static void selectDrive(int drive) { out(DriveHead, drive << 4); }

    /// Sends a command with an LBA address to the master.
    static void issue(AtaCode command, std::uint32_t lba, std::uint8_t count) {
        // The address must stay below 2^28, as bit 28 would land on the drive bit and select the
        // slave.
        out(DriveHead, 0x40 | lba >> 24);
        setCylinder(lba >> 8);
        out(Sector, lba);
        out(Count, count);
        // Written last, because it starts the command with the other registers as they stand.
        out(Command, command);
    }
    static std::uint32_t lba() { return (in(DriveHead)&0x0f) << 24 | cylinder() << 8 | in(Sector); }

    static std::string readData(std::size_t size) {
        // For an odd size the spare byte takes the second half of the last word, and substr()
        // drops it.
        std::string bytes(size + 1, 0);
        for (std::size_t i = 0; i < size; i += 2)
            store_be(&bytes[i], Bus::read16(Data));
        return bytes.substr(0, size);
    }
    // The length must be even, as a whole word is loaded at each step.
    static void writeData(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            Bus::write16(Data, load_be<std::uint16_t>(&bytes[i]));
    }

    /// Sends a packet, filled up with zeros, to the selected drive.
    static void sendPacket(const std::vector<int>& packet, std::uint16_t byteCount = 0xffff,
                           bool dma = false) {
        out(Features, dma);
        setCylinder(byteCount);
        out(Command, 0xa0);
        std::string bytes(packet.begin(), packet.end());
        // The drive takes 12 bytes before it acts, however short the command is.
        bytes.resize(12);
        writeData(bytes);
    }

    static void setTable(const Regions& regions, std::uint32_t entry = kTable) {
        Bus::writeLe32(DmaTable, entry);
        for (const Region& region : regions) {
            Bus::writeLe32(entry, region.address);
            // The size field has 16 bits, so 0x10000 is written as 0 and means 64 KiB. Bit 31
            // marks the last entry.
            Bus::writeLe32(entry + 4, (region.size & 0xffff) | (&region == &regions.back() ? 1U << 31 : 0));
            entry += 8;
        }
    }
    static void startDma(Direction direction) { out(DmaCommand, direction | 1); }
    /// Stops the bus master, and returns and clears its status.
    static int stopDma() {
        // Read before the stop, so that the caller can still see the active bit. Writing the same
        // bits back clears them.
        const int status = in(DmaStatus);
        out(DmaCommand, 0);
        out(DmaStatus, status);
        return status;
    }
};

} // namespace vexmir
