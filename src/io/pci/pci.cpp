/*
 * Implements the host bridge's address and data registers, and hands memory and I/O accesses to
 * the devices in `gPCI_Devices`. Writing the address register selects a configuration dword and
 * loads it into the latch `gPCI_Data` at once. Reads of the data port then take bytes from the
 * latch, while writes merge bytes into it and store the whole dword in the device. Memory and I/O
 * accesses are offered to one device after another until a BAR holds the address. `pci_init` must
 * come first, as it creates the tree.
 */
#include "io/pci/pci.h"

#include "cpu/ppc_cpu.h"
#include "foundation/assertion.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/gcard.h"
#include "io/ide/ide.h"
#include "io/macio.h"
#include "io/network.h"
#include "io/pci/pci_bridge.h"
#include "io/usb.h"

namespace vexmir {

AVLTree* gPCI_Devices = nullptr;
std::uint32_t gPCI_Data = 0;

namespace {

constexpr Log log{"IO/PCI"};

// The host bridge's two little-endian registers. Each also answers at its traditional port number.
constexpr std::uint32_t kAddressRegister = 0xfec00000, kAddressAlias = kAddressRegister + 0xcf8;
constexpr std::uint32_t kDataPort = 0xfee00000, kDataAlias = kDataPort + 0xcfc;

// The word 0x80012810, for example, is enabled and selects bus 1, device 5, function 0, register
// 0x10, type 0. The narrow return type of `bus()` cuts off the enable bit.
struct ConfigAddress {
    std::uint32_t word = 0;

    bool enabled() const { return word >> 31; }
    std::uint8_t bus() const { return word >> 16; }
    std::uint8_t device() const { return word >> 11 & 0x1f; }
    unsigned function() const { return word >> 8 & 0x7; }
    unsigned reg() const { return word & 0xfc; }
    unsigned type() const { return word & 0x3; }
};

ConfigAddress gPCI_Address;

/// The bytes of the data latch that one access of the data port covers.
class ByteLanes {
public:
    // An access must be aligned to its own size, so that it never runs past the end of the latch.
    ByteLanes(std::uint32_t addr, int size) : mOffset(addr % 4), mSize(size) {
        if (mOffset % size != 0)
            log.fatal("pci bla\n");
    }

    int offset() const { return mOffset; }
    // With 0x0017106b in the latch, two bytes at offset 2 are 0x0017, which the guest receives
    // reversed as 0x1700.
    std::uint32_t extract(std::uint32_t latch) const { return reversed(latch >> 8 * mOffset); }
    std::uint32_t insert(std::uint32_t latch, std::uint32_t data) const {
        // Only the covered bytes change: writing the byte 0xaa at offset 1 turns 0x11223344 into
        // 0x1122aa44.
        return (latch & ~place(0xffffffff)) | place(data);
    }

private:
    // The swap brings the low `mSize` bytes to the top in reverse order, and the shift moves them
    // down again, dropping whatever stood above them.
    std::uint32_t reversed(std::uint32_t value) const { return byteswap(value) >> 8 * (4 - mSize); }
    std::uint32_t place(std::uint32_t data) const { return reversed(data) << 8 * mOffset; }

    int mOffset, mSize;
};

bool isAddressRegister(std::uint32_t addr) { return addr == kAddressRegister || addr == kAddressAlias; }

// Any byte of the data port matches, whereas the address register answers at its exact address
// only.
bool isDataPort(std::uint32_t addr) { return (addr & ~3U) == kDataPort || (addr & ~3U) == kDataAlias; }

PCI_Device* findDevice(std::uint8_t bus, std::uint8_t dev) {
    // A throwaway device serves as the search key, because `compareTo` looks at nothing but the
    // two numbers.
    const PCI_Device key("", bus, dev);
    return static_cast<PCI_Device*>(gPCI_Devices->get(gPCI_Devices->find(&key)));
}

/// Offers an access to the devices in bus order; false if none of them takes it.
template <typename Access>
bool offer(Access access) {
    for (PCI_Device* device : gPCI_Devices->elements<PCI_Device>()) {
        if (access(*device))
            return true;
    }
    return false;
}

} // namespace

void pci_config_access(bool write, int offset, int size) {
    if (gPCI_Address.function() != 0)
        log.fatal("PCI: func != 0\n");
    if (gPCI_Address.type() != 0)
        log.fatal("PCI: type != 0\n");
    if (!gPCI_Address.enabled()) {
        log.warning("PCI: ecd != 1\n");
        // The latch keeps its old contents here, and so it does when a write finds no device.
        return;
    }
    PCI_Device* device = findDevice(gPCI_Address.bus(), gPCI_Address.device());
    if (device && write)
        device->writeConfig(gPCI_Address.reg(), offset, size);
    else if (device)
        device->readConfig(gPCI_Address.reg());
    else if (!write)
        gPCI_Data = 0;
}

void pci_read(std::uint32_t addr, std::uint32_t& data, int size) {
    if (isAddressRegister(addr)) {
        data = byteswap(gPCI_Address.word);
    } else if (isDataPort(addr)) {
        // The device is not asked again: the latch was filled when the address was written, or by
        // the last write to the data port.
        data = ByteLanes(addr, size).extract(gPCI_Data);
    } else {
        data = 0;
        ppc_request_singlestep("%08x unknown service\n", addr - kPciConfigWindow.base);
    }
}

bool pci_can_inspect(std::uint32_t addr, int size) {
    // A misaligned access to the data port would be fatal in `ByteLanes`, and other addresses
    // request a single step, so neither may be inspected.
    return isAddressRegister(addr) || (isDataPort(addr) && addr % size == 0);
}

void pci_write(std::uint32_t addr, std::uint32_t data, int size) {
    if (isAddressRegister(addr)) {
        if (size != 4)
            log.fatal("pci bla\n");
        gPCI_Address = {byteswap(data)};
        // Loading the register now also serves later writes: one of a single byte keeps the
        // register's other three bytes, since they are already in the latch.
        pci_config_access(false, 0, 4);
    } else if (isDataPort(addr)) {
        const ByteLanes lanes(addr, size);
        // The merge has to come first, because `writeConfig` takes its value from the latch.
        gPCI_Data = lanes.insert(gPCI_Data, data);
        pci_config_access(true, lanes.offset(), size);
    } else {
        ppc_request_singlestep("unknown service\n");
    }
}

void pci_read_device(std::uint32_t addr, std::uint32_t& data, int size) {
    // This is what the guest reads when no device claims the address; unlike in I/O space, that
    // gives no warning.
    data = 0;
    offer([&](PCI_Device& device) { return device.readMem(addr, data, size); });
}

void pci_write_device(std::uint32_t addr, std::uint32_t data, int size) {
    offer([&](PCI_Device& device) { return device.writeMem(addr, data, size); });
}

void isa_read(std::uint32_t addr, std::uint32_t& data, int size) {
    const std::uint32_t port = addr - kPciIoWindow.base;
    data = 0;
    if (!offer([&](PCI_Device& device) { return device.readIO(port, data, size); }))
        log.warning("port %08x not registered! (for read)\n", port);
}

void isa_write(std::uint32_t addr, std::uint32_t data, int size) {
    const std::uint32_t port = addr - kPciIoWindow.base;
    if (!offer([&](PCI_Device& device) { return device.writeIO(port, data, size); }))
        log.warning("port %08x not registered! (for write)\n", port);
}

void pci_add_device(std::unique_ptr<PCI_Device> device) {
    // The tree takes over ownership. A second device with the same bus and device number would
    // compare equal to the first.
    const ObjHandle inserted = gPCI_Devices->insert(device.release());
    KZ_ASSERT(inserted != InvObjHandle);
}

void pci_init_config() {
    gcard_init_config();
    ide_init_config();
    macio_init_config();
    _3c90x_init_config();
    usb_init_config();
}

void pci_init() {
    gPCI_Address = {};
    gPCI_Data = 0;
    delete gPCI_Devices;
    // The tree must exist before the calls below, which add their devices to it.
    gPCI_Devices = new AVLTree(true);

    pci_add_device(std::make_unique<PCI_BridgeP2P>());
    gcard_init();
    ide_init();
    macio_init();
    _3c90x_init();
    usb_init();
}

} // namespace vexmir
