/*
 * Presents the register file of an OHCI controller as a PCI device with one memory window.
 * Accesses arrive through `readDeviceMem` and `writeDeviceMem`, which accept whole words in BAR 0,
 * swap their bytes and look up the storage with `findRegister`. Most registers merely keep what
 * was written; the revision, the reset command and the port status have rules of their own. The
 * device exists only if its configuration key is nonzero when `usb_init` runs, so the key must
 * have been declared before.
 */
#include "io/usb.h"

#include "config/config_parser.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/pci/pci.h"
#include "io/pic.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/USB"};

constexpr const char* kInstalledKey = "pci_usb_installed";

/// The registers with a behaviour or a reset value. Those in between just hold what is written.
enum OhciRegister : std::uint32_t {
    HcRevision = 0x00,
    HcControl = 0x04,
    HcCommandStatus = 0x08,
    HcFmInterval = 0x34,
    HcLSThreshold = 0x44,
    HcRhDescriptorA = 0x48,
    HcRhPortStatus = 0x54,
};

constexpr std::uint32_t kOhciRevision = 0x10;

enum CommandStatusBit : std::uint32_t { HostControllerReset = 1 << 0 };
enum DescriptorABit : std::uint32_t { NoPowerSwitching = 1 << 9, NoOverCurrentProtection = 1 << 12 };
enum PortStatusBit : std::uint32_t {
    ClearPortEnable = 1 << 0,
    PortEnableStatus = 1 << 1,
    PortPowerStatus = 1 << 8,
    ConnectStatusChange = 1 << 16,
    ChangeBits = 0x1f << 16,
};

// A written one acts as a command here, so the value is not stored. Writing 0x00010000 to a status
// of 0 first clears the connect change and then sets it again with the power bit, leaving
// 0x00010100.
void writePortStatus(std::uint32_t& status, std::uint32_t value) {
    if (value & ClearPortEnable)
        status &= ~PortEnableStatus;
    status &= ~(value & ChangeBits);
    status |= ConnectStatusChange | PortPowerStatus;
}

class PCI_USB : public PCI_Device {
public:
    PCI_USB();

    bool readDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) override;
    bool writeDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) override;
    void reset();

private:
    // Offset 0x04 is index 0 and 0x50 is index 19, the last. The offset must lie in that range,
    // which `findRegister` ensures for guest accesses.
    std::uint32_t& reg(std::uint32_t offset) { return regs[(offset - HcControl) / 4]; }
    /// The word that holds the register at `offset`, or null.
    std::uint32_t* findRegister(std::uint32_t offset);

    std::array<std::uint32_t, 20> regs{}; // HcControl to HcRhStatus
    // OHCI allows up to 15 ports; `portCount` decides how many of them can be reached.
    std::array<std::uint32_t, 15> portStatus{};
    std::uint32_t portCount = 1;
};

PCI_USB::PCI_USB() : PCI_Device("pci-usb", 1, 6) {
    setIdentity({.vendor = 0x1045,
                 .device = 0xc861,
                 .baseClass = 0x0c,
                 .subclass = 0x03,
                 .programmingInterface = 0x10,
                 .revision = 0x10});
    addBar(0, PciBarMemory, {0x80881000, 0x1000});
    configSpace[PciInterruptLine] = IrqUsb;
    configSpace[PciInterruptPin] = 3;
    configSpace[PciMinimumGrant] = 3;
    configSpace[PciMaximumLatency] = 3;
    reset();
}

// Runs at construction and again when the guest sets the reset bit. As `regs` is cleared, that bit
// reads back as 0, which tells a waiting driver that the reset is over.
void PCI_USB::reset() {
    regs = {};
    portStatus = {};
    // A frame of 1 ms has 12000 bit times at 12 Mbit/s, and the register holds one less.
    reg(HcFmInterval) = 11999;
    reg(HcLSThreshold) = 1576;
    // With one port this is 0x1201; the low byte is the port count.
    reg(HcRhDescriptorA) = portCount | NoPowerSwitching | NoOverCurrentProtection;
}

// Offset 0x54 is port 0. Offset 0x58 would be port 1, which is not below `portCount`, so the
// result is null. The revision at offset 0 has no word here either, and both callers treat it
// separately.
std::uint32_t* PCI_USB::findRegister(std::uint32_t offset) {
    if (offset >= HcRhPortStatus) {
        const std::uint32_t port = (offset - HcRhPortStatus) / 4;
        return port < portCount ? &portStatus[port] : nullptr;
    }
    return offset >= HcControl && offset % 4 == 0 ? &reg(offset) : nullptr;
}

bool PCI_USB::readDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) {
    const std::uint32_t* word = offset == HcRevision ? &kOhciRevision : findRegister(offset);
    if (bar != 0 || size != 4 || !word)
        return false;
    data = byteswap(*word);
    return true;
}

// Unlike a read, a word written to an unknown offset is dropped and still reported as handled. A
// command with the reset bit set is not stored, so its other bits are lost.
bool PCI_USB::writeDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) {
    if (bar != 0 || size != 4)
        return false;
    const std::uint32_t value = byteswap(data);
    std::uint32_t* word = findRegister(offset);
    if (offset == HcRevision)
        log.warning("revision is read only.\n");
    else if (offset == HcCommandStatus && (value & HostControllerReset))
        reset();
    else if (word && offset >= HcRhPortStatus)
        writePortStatus(*word, value);
    else if (word)
        *word = value;
    return true;
}

} // namespace

void usb_init_config() { gConfig->acceptConfigEntryIntDef(kInstalledKey, 0); }

void usb_init() {
    if (gConfig->getConfigInt(kInstalledKey) != 0)
        pci_add_device(std::make_unique<PCI_USB>());
}

} // namespace vexmir
