/*
 * Decodes the guest's accesses to the controller's I/O ranges and configuration space and applies
 * them to `gIDEState`. Bus-master accesses are passed on, while the others are checked for size
 * and offset before they reach a register. A write to the command register runs `ata_execute`, and
 * the command it leaves in the state decides which routine later moves the data words. Interrupts
 * are noted as pending in the bus-master block and reach the interrupt controller unless the guest
 * has masked them.
 */
#include "io/ide/ide_controller.h"

#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/ide/ata.h"
#include "io/ide/atapi.h"

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

enum Bar : unsigned { CommandBlockBar = 0, ControlBlockBar = 1, BusMasterBar = 4 };

/// A driver reads this configuration byte to learn which channels are switched on.
constexpr unsigned kChannelControl = 0x51;
constexpr std::uint8_t kPrimaryChannelEnabled = 0x04;

// The data register takes 2 bytes at a time and all others take 1. A 2-byte access at offset 0
// therefore passes in the command block but not in the control block, whose one valid offset is 2.
void checkAccess(unsigned bar, std::uint32_t offset, unsigned size) {
    if (size != (bar == CommandBlockBar && offset == Port::Data ? 2 : 1))
        log.fatal("ide size bla\n");
    if (bar == CommandBlockBar ? offset > Port::Status : offset != kControlPort)
        log.fatal("hae?\n");
}

std::uint16_t readData() {
    const IDEState& state = gIDEState;
    // After a medium failure the driver still drains the rest of its block. It gets zeros, without
    // a warning for each word.
    if (!(state.status & Status::DataRequest)) {
        if (!state.transferFailed)
            log.warning("read data w/o DRQ, last command: 0x%08x\n", state.command);
        return 0;
    }
    switch (state.command) {
    case AtaCommand::ReadSectors:
    case AtaCommand::IdentifyDevice:
    case AtaCommand::IdentifyPacketDevice: return ata_read_data();
    case AtaCommand::Packet: return atapi_read_data();
    default: log.fatal("data read + DRQ after 0x08%x\n", state.command);
    }
}

void writeData(std::uint16_t word) {
    IDEState& state = gIDEState;
    // The driver may still be sending the rest of a block whose transfer has failed; those words
    // are dropped.
    if (state.transferFailed)
        return;
    // `drive()` is the drive that the command went to, which may differ from the one selected now.
    // A word that no command here expects is ignored.
    if (state.command == AtaCommand::WriteSectors)
        ata_write_data(word);
    else if (state.command == AtaCommand::Packet && state.drive().protocol == IDEProtocol::ATAPI)
        atapi_write_data(word);
}

/// Until the first command, each drive shows what kind it is when it is selected.
void loadPowerOnSignature(const IDEConfig& drive) {
    IDEState& state = gIDEState;
    state.status |= Status::Done;
    // A driver tells the kinds apart by the cylinder registers: 0x14 low and 0xeb high mean a
    // packet drive, two zeros a disk.
    if (drive.protocol == IDEProtocol::ATAPI) {
        state.cylinder = kAtapiSignature;
    } else {
        state.cylinder = 0;
        state.sectorCount = state.sectorNumber = 1;
    }
}

// Writing 0x50, for example, stores 0xf0, selects drive 1 and switches that drive to LBA. The LBA
// flag is kept per drive, unlike the registers.
void writeDriveHead(std::uint8_t value) {
    IDEState& state = gIDEState;
    state.driveHead = value | DriveHead::AlwaysSet;
    state.selectedDrive = value & DriveHead::Slave ? 1 : 0;
    IDEConfig& drive = state.config[state.selectedDrive];
    drive.lbaMode = value & DriveHead::Lba;
    // Selecting an empty position reports an aborted command, which lets a probing driver see that
    // nothing is there.
    if (!drive.installed) {
        state.status |= Status::Error;
        state.error = Error::Aborted;
        return;
    }
    // Drops the error that selecting an empty position may have left, but keeps the other bits,
    // such as a data request in progress.
    state.status = (state.status & ~Status::Error) | Status::Ready;
    state.error = Error::DiagnosticPassed;
    // Once a command has run, these registers hold its parameters or results, and a mere change of
    // drive must not overwrite them.
    if (!state.commandIssued)
        loadPowerOnSignature(drive);
}

// The LBA bit comes from the selected drive, not from the last value written. With a disk as
// master, a read before any write thus gives 0xa0 | 0x40 = 0xe0.
std::uint8_t readDriveHead() {
    const IDEState& state = gIDEState;
    return (state.driveHead & (DriveHead::Head | DriveHead::Slave)) | DriveHead::AlwaysSet |
           (state.config[state.selectedDrive].lbaMode ? DriveHead::Lba : 0);
}

void writeCommandBlock(std::uint32_t port, std::uint32_t value) {
    IDEState& state = gIDEState;
    switch (port) {
    case Port::Data: writeData(value); break;
    case Port::Features: state.features = value; break;
    case Port::SectorCount: state.sectorCount = value; break;
    case Port::SectorNumber: state.sectorNumber = value; break;
    // Two byte-wide ports share the 16-bit cylinder, and each write replaces only its own half:
    // 0x12 written to the high port over 0x00eb gives 0x12eb.
    case Port::CylinderLow: state.cylinder = (state.cylinder & 0xff00) | (value & 0xff); break;
    case Port::CylinderHigh: state.cylinder = (state.cylinder & 0x00ff) | value << 8; break;
    case Port::DriveHead: writeDriveHead(value); break;
    // `checkAccess` has ruled out offsets above 7, so only the command register is left.
    default: ata_execute(value);
    }
}

} // namespace

IDE_Controller::IDE_Controller() : PCI_Device("IDE-Controller", 1, 1) {
    setIdentity({.vendor = 0x1095,
                 .device = 0x0646,
                 .baseClass = 0x01,
                 .subclass = 0x01,
                 .programmingInterface = 0x8f,
                 .revision = 0x07});
    addBar(CommandBlockBar, PciBarIo, {0x1c40, 16});
    addBar(ControlBlockBar, PciBarIo, {0x1c30, 16});
    addBar(BusMasterBar, PciBarIo, {0x1c00, 16});
    configSpace[PciInterruptLine] = IrqIde;
    configSpace[PciInterruptPin] = 1;
    configSpace[PciMinimumGrant] = 2;
    configSpace[PciMaximumLatency] = 4;
    configSpace[kChannelControl] = kPrimaryChannelEnabled;
}

bool IDE_Controller::readDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) {
    if (bar == BusMasterBar)
        return readBusMaster(offset, data, size);
    checkAccess(bar, offset, size);
    // Status read through the control block leaves the interrupt pending, whereas the status port
    // of the command block cancels it.
    data = bar == CommandBlockBar ? readCommandBlock(offset) : gIDEState.status;
    return true;
}

bool IDE_Controller::writeDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) {
    if (bar == BusMasterBar)
        return writeBusMaster(offset, data, size);
    checkAccess(bar, offset, size);
    if (bar == CommandBlockBar)
        writeCommandBlock(offset, data);
    else
        gIDEState.deviceControl = data;
    return true;
}

std::uint32_t IDE_Controller::readCommandBlock(std::uint32_t port) {
    IDEState& state = gIDEState;
    switch (port) {
    case Port::Data: return readData();
    // Reading the error register clears the error bit in the status, but the error code itself
    // stays readable.
    case Port::Error: state.status &= ~Status::Error; return state.error;
    case Port::SectorCount: return state.sectorCount;
    case Port::SectorNumber: return state.sectorNumber;
    case Port::CylinderLow: return state.cylinder & 0xff;
    case Port::CylinderHigh: return state.cylinder >> 8;
    case Port::DriveHead: return readDriveHead();
    // Reading the status is how a driver acknowledges the interrupt.
    default: cancelInterrupt(); return state.status;
    }
}

// The bus-master registers can be reached through their BAR and through configuration space. Both
// ways end in `writeBusMaster`, so a write has the same effects either way.
void IDE_Controller::writeConfig(unsigned reg, int offset, int size) {
    if (reg == kBusMasterConfig) {
        if (size != 1)
            log.fatal("size != 1 bla in writeConfig()\n");
        // The shift brings the addressed byte down to the low bits: for the status register at
        // offset 2 it is 8 * 2 = 16.
        writeBusMaster(offset, gPCI_Data >> 8 * offset, size);
    } else if (reg == kBusMasterConfig + BusMasterPort::PrdTable) {
        // The latch is already in PCI order; a port takes the value as the guest stored it.
        writeBusMaster(BusMasterPort::PrdTable, byteswap(gPCI_Data), size);
    } else {
        if (reg == PciExpansionRom)
            gPCI_Data &= ~3u; // there is no ROM to enable
        PCI_Device::writeConfig(reg, offset, size);
    }
}

// The pending bit is set before the masks are looked at, so a guest that polls with interrupts off
// can still see it. Either mask alone keeps the interrupt from being delivered.
void IDE_Controller::raiseInterrupt() {
    std::uint8_t& control = busMaster(BusMasterPort::InterruptControl);
    control |= InterruptControl::Pending;
    if ((gIDEState.deviceControl & DeviceControl::InterruptsOff) || (control & InterruptControl::Masked))
        return;
    // The guest may have chosen another line, and the old one would stay asserted for good.
    if (mRaisedLine != configSpace[PciInterruptLine])
        pic_cancel_interrupt(mRaisedLine);
    // Remembered so that `cancelInterrupt` lowers the line that was really raised, even if the
    // guest rewrites the configuration byte in between.
    mRaisedLine = configSpace[PciInterruptLine];
    pic_raise_interrupt(mRaisedLine);
}

void IDE_Controller::cancelInterrupt() {
    busMaster(BusMasterPort::InterruptControl) &= ~InterruptControl::Pending;
    pic_cancel_interrupt(mRaisedLine);
}

} // namespace vexmir
