// The registers, bits and command codes of the IDE channel.
#pragma once

#include <cstdint>

namespace vexmir::ide {

/// Offsets in the command block. Reading and writing reach different registers at 1 and 7.
namespace Port {
enum : unsigned {
    Data = 0,
    Error = 1,
    Features = 1,
    SectorCount = 2,
    SectorNumber = 3,
    CylinderLow = 4,
    CylinderHigh = 5,
    DriveHead = 6,
    Status = 7,
    Command = 7,
};
} // namespace Port

/// The only offset in the control block: alternate status when read, device control when written.
inline constexpr unsigned kControlPort = 2;

/// Commands finish within the access that starts them, so the busy bit is never set.
namespace Status {
enum : std::uint8_t {
    Error = 0x01,
    DataRequest = 0x08,
    SeekComplete = 0x10,
    Ready = 0x40,

    Failed = Ready | Error,
    Done = Ready | SeekComplete,
    Transferring = Ready | SeekComplete | DataRequest,
};
} // namespace Status

namespace Error {
enum : std::uint8_t {
    None = 0x00,
    DiagnosticPassed = 0x01,
    Track0NotFound = 0x02,
    Aborted = 0x04,
    IdNotFound = 0x10,
};
} // namespace Error

namespace DriveHead {
enum : std::uint8_t { Head = 0x0f, Slave = 0x10, Lba = 0x40, AlwaysSet = 0xa0 };
} // namespace DriveHead

namespace DeviceControl {
enum : std::uint8_t { InterruptsOff = 0x02 };
} // namespace DeviceControl

namespace AtaCommand {
enum : std::uint8_t {
    DeviceReset = 0x08,
    Recalibrate = 0x10,
    ReadSectors = 0x20,
    WriteSectors = 0x30,
    InitializeDeviceParameters = 0x91,
    Packet = 0xa0,
    IdentifyPacketDevice = 0xa1,
    SetMultipleMode = 0xc6,
    ReadDma = 0xc8,
    WriteDma = 0xca,
    StandbyImmediate = 0xe0,
    Sleep = 0xe6,
    FlushCache = 0xe7,
    IdentifyDevice = 0xec,
    SetFeatures = 0xef,
    ReadNativeMaxAddress = 0xf8,
};
} // namespace AtaCommand

/// What a packet drive leaves in the cylinder registers to tell itself from a disk.
inline constexpr std::uint16_t kAtapiSignature = 0xeb14;

/// The features register when PACKET is written.
namespace PacketFeature {
enum : std::uint8_t { Dma = 0x01, Overlap = 0x02 };
} // namespace PacketFeature

/// The sector count register during a packet command.
namespace InterruptReason {
enum : std::uint8_t { CommandOrStatus = 0x01, ToHost = 0x02, Release = 0x04 };
} // namespace InterruptReason

namespace AtapiCommand {
enum : std::uint8_t {
    TestUnitReady = 0x00,
    RequestSense = 0x03,
    Inquiry = 0x12,
    ModeSense6 = 0x1a,
    StartStopUnit = 0x1b,
    PreventAllowMediumRemoval = 0x1e,
    ReadCapacity = 0x25,
    Read10 = 0x28,
    Seek10 = 0x2b,
    ReadSubChannel = 0x42,
    ReadToc = 0x43,
    ReadHeader = 0x44,
    PlayAudio10 = 0x45,
    GetConfiguration = 0x46,
    PlayAudioMsf = 0x47,
    PauseResume = 0x4b,
    StopPlayScan = 0x4e,
    ReadDiscInformation = 0x51,
    ModeSelect10 = 0x55,
    ModeSense10 = 0x5a,
    SetCdSpeed = 0xbb,
    ReadCd = 0xbe,
};
} // namespace AtapiCommand

/// Offsets in the bus-master block, which is also the configuration space from `kBusMasterConfig` on.
namespace BusMasterPort {
enum : unsigned { Command = 0, InterruptControl = 1, Status = 2, Spare = 3, PrdTable = 4 };
} // namespace BusMasterPort

inline constexpr unsigned kBusMasterConfig = 0x70;

namespace BusMasterCommand {
enum : std::uint8_t { Start = 0x01, ToMemory = 0x08 };
} // namespace BusMasterCommand

namespace InterruptControl {
enum : std::uint8_t { Pending = 0x04, Masked = 0x10, SecondaryMasked = 0x20 };
} // namespace InterruptControl

namespace BusMasterStatus {
enum : std::uint8_t { Active = 0x01, Error = 0x02, Interrupt = 0x04, DmaCapable = 0x60 };
} // namespace BusMasterStatus

} // namespace vexmir::ide
