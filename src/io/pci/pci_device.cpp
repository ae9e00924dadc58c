/*
 * Holds a device's configuration space and routes memory and I/O accesses by its BARs.
 * Configuration accesses move whole dwords between `configSpace` and the latch `gPCI_Data`, and a
 * write to a BAR also updates the address arrays that routing uses. For an access, `findBar` turns
 * the address into a BAR number and an offset, which go to the device's own handler. The default
 * handlers decline everything, so a device has to override those for each space in which it has a
 * BAR.
 */
#include "io/pci/pci_device.h"

#include "foundation/endianess.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/PCI"};

enum CommandBit : std::uint8_t { IoSpaceEnable = 0x01, MemorySpaceEnable = 0x02 };

// The low bits of a BAR, which are never part of its address.
constexpr std::uint32_t kIoBarFlags = 0x3, kMemoryBarFlags = 0xf;
/// What a guest writes to a BAR to learn its size.
constexpr std::uint32_t kSizeProbe = 0xffffffff;

// BAR 2 is at 0x18. Given `barCount`, this yields the first offset after the BARs, 0x28 for six of
// them.
constexpr unsigned barRegister(unsigned bar) { return PciBar0 + 4 * bar; }

} // namespace

PCI_Device::PCI_Device(const char* name, std::uint8_t bus, std::uint8_t dev)
    : name(name), bus(bus), dev(dev) {}

int PCI_Device::compareTo(const Object* other) const {
    const auto& device = *static_cast<const PCI_Device*>(other);
    // The bytes are promoted to `int` before the subtraction, so a negative difference does not
    // wrap.
    return bus != device.bus ? bus - device.bus : dev - device.dev;
}

void PCI_Device::setIdentity(const PciIdentity& identity) {
    // The width of the store follows the type of the field, so vendor and device must stay 16 bits
    // wide.
    store_le(&configSpace[PciVendorId], identity.vendor);
    store_le(&configSpace[PciDeviceId], identity.device);
    configSpace[PciRevision] = identity.revision;
    configSpace[PciProgrammingInterface] = identity.programmingInterface;
    configSpace[PciSubclass] = identity.subclass;
    configSpace[PciClass] = identity.baseClass;
}

void PCI_Device::addBar(unsigned bar, PciBarType type, AddressWindow range) {
    // Size and type go in first: `spaceOf` and the assignment below depend on the type.
    barSize[bar] = range.size;
    barType[bar] = type;
    if (spaceOf(bar) == Space::Io)
        assignIOPort(bar, range.base);
    else
        assignMemAddress(bar, range.base);
}

void PCI_Device::assignMemAddress(unsigned bar, std::uint32_t addr) {
    memAddress[bar] = addr;
    // The enable bit is there for the guest to read; routing goes by the BAR arrays alone.
    configSpace[PciCommand] |= MemorySpaceEnable;
    store_le(&configSpace[barRegister(bar)], addr | (barType[bar] & 0xff));
}

void PCI_Device::assignIOPort(unsigned bar, std::uint32_t port) {
    ioAddress[bar] = port;
    configSpace[PciCommand] |= IoSpaceEnable;
    store_le(&configSpace[barRegister(bar)], port | PciBarIo);
}

void PCI_Device::readConfig(unsigned reg) { gPCI_Data = load_le<std::uint32_t>(&configSpace[reg]); }

// Offset and size are not needed, because the guest's bytes have already been merged into a latch
// that holds the full dword.
void PCI_Device::writeConfig(unsigned reg, int, int) {
    // This must precede the store, since `writeBar` replaces the latch with the value that the
    // register is to keep.
    if (reg >= PciBar0 && reg < barRegister(barCount))
        writeBar((reg - PciBar0) / 4);
    store_le(&configSpace[reg], gPCI_Data);
}

/// Moves the BAR to the address in the latch, and leaves there what the BAR reads back as.
void PCI_Device::writeBar(unsigned bar) {
    if (barSize[bar] == 0)
        return;
    const bool isIo = spaceOf(bar) == Space::Io;
    const std::uint32_t address = gPCI_Data & ~(isIo ? kIoBarFlags : kMemoryBarFlags);
    // Zero and the size probe do not move the BAR, so the device goes on answering at its old
    // address while the guest measures it.
    if (gPCI_Data != 0 && gPCI_Data != kSizeProbe) {
        if (isIo)
            assignIOPort(bar, address);
        else
            assignMemAddress(bar, address);
    }
    // Clearing the bits below the size is what reveals it: for 0x80000 bytes of plain memory, the
    // probe reads back as 0xfff80000. This works only for a power of two.
    gPCI_Data = (address & ~(barSize[bar] - 1)) | barType[bar];
}

std::optional<PCI_Device::BarHit> PCI_Device::findBar(Space space, std::uint32_t addr) const {
    const auto& bases = space == Space::Io ? ioAddress : memAddress;
    for (unsigned bar = 0; bar < unsigned(barCount); ++bar) {
        // An unimplemented BAR counts as memory, but its window is empty and holds no address.
        if (spaceOf(bar) == space && AddressWindow{bases[bar], barSize[bar]}.contains(addr))
            return BarHit{bar, addr - bases[bar]};
    }
    return std::nullopt;
}

bool PCI_Device::readMem(std::uint32_t addr, std::uint32_t& data, unsigned size) {
    const auto hit = findBar(Space::Memory, addr);
    // The handler runs only on a hit. A miss is no error, as the caller goes on to the next
    // device.
    if (hit && !readDeviceMem(hit->bar, hit->offset, data, size))
        log.fatal("%s: reg: %d: %08x read unimpl.\n", name.c_str(), hit->bar, hit->offset);
    return hit.has_value();
}

bool PCI_Device::readIO(std::uint32_t port, std::uint32_t& data, unsigned size) {
    const auto hit = findBar(Space::Io, port);
    if (hit && !readDeviceIO(hit->bar, hit->offset, data, size))
        log.fatal("%s: reg: %d: %08x read(%d) unimpl.\n", name.c_str(), hit->bar, hit->offset, size);
    return hit.has_value();
}

bool PCI_Device::writeMem(std::uint32_t addr, std::uint32_t data, unsigned size) {
    const auto hit = findBar(Space::Memory, addr);
    if (hit && !writeDeviceMem(hit->bar, hit->offset, data, size))
        log.fatal("%s: reg: %d: %08x write unimpl.\n", name.c_str(), hit->bar, hit->offset);
    return hit.has_value();
}

bool PCI_Device::writeIO(std::uint32_t port, std::uint32_t data, unsigned size) {
    const auto hit = findBar(Space::Io, port);
    if (hit && !writeDeviceIO(hit->bar, hit->offset, data, size))
        log.fatal("%s: reg: %d: %08x write(%d) unimpl.\n", name.c_str(), hit->bar, hit->offset, size);
    return hit.has_value();
}

// Declining is the default, which makes an access to a BAR without a handler fatal in the
// functions above.
bool PCI_Device::readDeviceMem(unsigned, std::uint32_t, std::uint32_t&, unsigned) { return false; }

bool PCI_Device::readDeviceIO(unsigned, std::uint32_t, std::uint32_t&, unsigned) { return false; }

bool PCI_Device::writeDeviceMem(unsigned, std::uint32_t, std::uint32_t, unsigned) { return false; }

bool PCI_Device::writeDeviceIO(unsigned, std::uint32_t, std::uint32_t, unsigned) { return false; }

} // namespace vexmir
