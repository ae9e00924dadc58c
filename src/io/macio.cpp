/*
 * Puts a PCI device on bus 1, place 5, whose single memory BAR of 512 KiB answers only in the 256
 * bytes of one DBDMA channel. Known registers read as zero and writes to them are logged and
 * dropped, so the channel stays idle. Whatever the handlers decline becomes fatal in `PCI_Device`.
 */
#include "io/macio.h"

#include "foundation/log.h"
#include "io/pci/pci.h"
#include "io/pic.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/MACIO"};

/// The first DBDMA channel, as offsets in BAR 0.
constexpr AddressWindow kDbdmaChannel{0x8000, 0x100};

enum DbdmaRegister : std::uint32_t {
    ChannelControl = 0x00,
    ChannelStatus = 0x04,
    CommandPtrHi = 0x08,
    CommandPtrLo = 0x0c,
    InterruptSelect = 0x10,
    BranchSelect = 0x14,
    WaitSelect = 0x18,
    TransferModes = 0x1c,
    Data2PtrHi = 0x20,
    Data2PtrLo = 0x24,
    AddressHi = 0x2c,
};

// Accepts 0x00 to 0x24 in steps of four, and 0x2c. The gap at 0x28 is declined, and so is an
// unaligned offset such as 0x02.
constexpr bool isDbdmaRegister(std::uint32_t reg) {
    return reg % 4 == 0 && (reg <= Data2PtrLo || reg == AddressHi);
}

class PCI_MacIO : public PCI_Device {
public:
    PCI_MacIO() : PCI_Device("pci-macio", 1, 5) {
        setIdentity({.vendor = 0x106b, .device = 0x0017, .baseClass = 0xff});
        addBar(0, PciBarMemory, {0x80800000, 0x80000});
        // Configuration data for the guest to read; nothing in this class raises the interrupt.
        configSpace[PciInterruptLine] = IrqMacIo;
        configSpace[PciInterruptPin] = 1;
    }

    bool readDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) override {
        if (bar != 0 || !kDbdmaChannel.contains(offset))
            return false;
        // With the BAR at 0x80800000, an access to 0x80808004 arrives as offset 0x8004 and gives
        // register 0x04, `ChannelStatus`.
        const std::uint32_t reg = offset - kDbdmaChannel.base;
        log.info("dbdma: read(%d) @%08x\n", size, reg);
        if (size != 4)
            log.fatal("read with size != 4\n");
        data = 0;
        return isDbdmaRegister(reg);
    }

    bool writeDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) override {
        if (bar != 0 || !kDbdmaChannel.contains(offset))
            return false;
        const std::uint32_t reg = offset - kDbdmaChannel.base;
        log.info("dbdma: write(%d) @%08x: %08x\n", size, reg, data);
        if (size != 4)
            log.fatal("write with size != 4\n");
        return isDbdmaRegister(reg);
    }
};

} // namespace

void macio_init_config() {}

void macio_init() { pci_add_device(std::make_unique<PCI_MacIO>()); }

} // namespace vexmir
