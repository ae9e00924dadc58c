// The command register: which drive takes which command, and the commands that move no data.
#include "foundation/log.h"
#include "io/ide/ata.h"
#include "io/ide/atapi.h"
#include "io/ide/ide_controller.h"

#include <algorithm>

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

/// The sub-commands of SET FEATURES that succeed. None has anything to change here.
constexpr std::uint8_t kAcceptedFeatures[] = {
    0x02, 0x82, // write cache on, off
    0x03,       // transfer mode
    0x05,       // power management
    0x08,       // power-saving mode
    0xaa, 0x55, // read look-ahead on, off
    0xcc, 0x66, // reverting to power-on defaults on, off
};

bool isCDROM() { return gIDEState.drive().protocol == IDEProtocol::ATAPI; }

void refuse(const char* warning) {
    log.warning("%s", warning);
    ata_fail(Error::Aborted);
}

void succeed(std::uint8_t status) {
    gIDEState.status = status;
    gIDEState.error = Error::None;
    ide_raise_interrupt();
}

void onDisk(void (*command)(), const char* warningForCDROM) {
    if (isCDROM())
        refuse(warningForCDROM);
    else if (!gIDEState.drive().installed)
        ata_fail(Error::Aborted);
    else
        command();
}

void onCDROM(void (*command)()) {
    if (isCDROM())
        command();
    else
        ata_fail(Error::Aborted);
}

void loadAtapiSignature() {
    IDEState& state = gIDEState;
    state.driveHead &= ~DriveHead::Head;
    state.sectorCount = state.sectorNumber = 1;
    state.cylinder = kAtapiSignature;
}

void deviceReset() {
    if (!isCDROM())
        return refuse("reset non ATAPI-Drive\n");
    gIDEState.status = Status::Done;
    gIDEState.error = Error::None;
    loadAtapiSignature();
}

void recalibrate() {
    if (isCDROM())
        refuse("recalibrate non ATA-Drive\n");
    else if (!gIDEState.drive().installed)
        ata_fail(Error::Track0NotFound);
    else
        succeed(Status::Done);
}

/// Drivers probe with this command, and know a CD-ROM by the signature beside the abort.
void identifyDevice() {
    if (isCDROM())
        loadAtapiSignature();
    if (isCDROM() || !gIDEState.drive().installed)
        ata_fail(Error::Aborted);
    else
        ata_identify();
}

void setFeatures() {
    if (std::ranges::find(kAcceptedFeatures, gIDEState.features) != std::end(kAcceptedFeatures))
        return succeed(Status::Ready);
    log.warning("set feature: unkown sub-command (0x%02x)\n", gIDEState.features);
    ata_fail(Error::Aborted);
}

/// After any of these commands a guest takes its data to be safe from a loss of power.
void flush(const char* commandName) {
    log.warning("command %s stub\n", commandName);
    const IDEConfig& drive = gIDEState.drive();
    if (drive.installed && !drive.device->flush())
        ata_fail(Error::Aborted);
    else
        ide_raise_interrupt();
}

/// A new command replaces whatever the last one had left to do.
void beginCommand(std::uint8_t command) {
    IDEState& state = gIDEState;
    if (state.mode == TransferMode::DmaArmed)
        state.drive().device->release();
    state.mode = TransferMode::Idle;
    state.sectorPos = 0;
    state.transferFailed = false;
    state.command = command;
    state.commandDrive = state.selectedDrive;
    state.commandIssued = true;
}

} // namespace

void ata_fail(std::uint8_t error) {
    gIDEState.status = Status::Failed;
    gIDEState.error = error;
    ide_raise_interrupt();
}

void ata_execute(std::uint8_t command) {
    constexpr const char* kNoRead = "read sector from non ATA-Disk\n";
    constexpr const char* kNoWrite = "write sector to non ATA-Disk\n";

    beginCommand(command);
    switch (command) {
    case AtaCommand::ReadSectors: return onDisk(ata_read_sectors, kNoRead);
    case AtaCommand::WriteSectors: return onDisk(ata_write_sectors, kNoWrite);
    case AtaCommand::ReadDma: return onDisk(ata_start_dma, kNoRead);
    case AtaCommand::WriteDma: return onDisk(ata_start_dma, kNoWrite);
    case AtaCommand::Packet: return onCDROM(atapi_request_packet);
    case AtaCommand::IdentifyDevice: return identifyDevice();
    case AtaCommand::IdentifyPacketDevice: return onCDROM(ata_identify);
    case AtaCommand::DeviceReset: return deviceReset();
    case AtaCommand::Recalibrate:
    case AtaCommand::InitializeDeviceParameters: return recalibrate();
    case AtaCommand::SetFeatures: return setFeatures();
    case AtaCommand::StandbyImmediate: return flush("STANDBY_IMMEDIATE");
    case AtaCommand::Sleep: return flush("SLEEP");
    case AtaCommand::FlushCache: return flush("FLUSH CACHE");
    case AtaCommand::SetMultipleMode: return refuse("command SET MULTIPLE not implemented\n");
    case AtaCommand::ReadNativeMaxAddress: return refuse("command READ NATIVE MAX ADDRESS not implemented\n");
    default: log.fatal("command '%x' not impl\n", command);
    }
}

} // namespace vexmir
