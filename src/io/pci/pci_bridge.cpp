/*
 * Fills in the configuration headers of two bridges, for guests that examine the bus. The common
 * constructor sets the identity, header type and secondary bus, and each bridge adds its own
 * window registers. No BAR gets a size, so a bridge claims no memory or I/O access.
 */
#include "io/pci/pci_bridge.h"

#include "foundation/endianess.h"

namespace vexmir {
namespace {

/// Byte offsets in a bridge's configuration header.
enum BridgeRegister : unsigned {
    SecondaryBus = 0x19,
    SubordinateBus = 0x1a,
    IoBase = 0x1c,
    IoLimit = 0x1d,
    MemoryBase = 0x20,
    MemoryLimit = 0x22,
    PrefetchableBase = 0x24,
    PrefetchableLimit = 0x26,
};

constexpr std::uint8_t kBridgeHeaderType = 1;

constexpr PciIdentity bridgeIdentity(std::uint8_t programmingInterface, std::uint8_t revision) {
    return {.vendor = 0x1011,
            .device = 0x0026,
            .baseClass = 0x06,
            .subclass = 0x04,
            .programmingInterface = programmingInterface,
            .revision = revision};
}

} // namespace

PCI_Bridge::PCI_Bridge(const char* name, std::uint8_t dev, const PciIdentity& identity)
    : PCI_Device(name, 0, dev) {
    setIdentity(identity);
    // In this header type, bus numbers and windows start at 0x18, where a plain device has its
    // third BAR. The limit makes `writeConfig` store them as ordinary data.
    barCount = 2;
    configSpace[PciHeaderType] = kBridgeHeaderType;
    configSpace[SecondaryBus] = 1;
}

PCI_BridgeP2P::PCI_BridgeP2P() : PCI_Bridge("pci-bridge-p2p", 13, bridgeIdentity(0, 2)) {
    configSpace[SubordinateBus] = 1;
    // The upper four bits are address bits 12 to 15, so this window runs from 0x1000 to 0x2fff.
    configSpace[IoBase] = 0x10;
    configSpace[IoLimit] = 0x20;
    // These hold the upper half of an address, in steps of 1 MiB: 0x80800000 to 0x809fffff here,
    // and 0x84000000 to 0x850fffff for the prefetchable window.
    store_le<std::uint16_t>(&configSpace[MemoryBase], 0x8080);
    store_le<std::uint16_t>(&configSpace[MemoryLimit], 0x8090);
    store_le<std::uint16_t>(&configSpace[PrefetchableBase], 0x8400);
    store_le<std::uint16_t>(&configSpace[PrefetchableLimit], 0x8500);
}

PCI_BridgeHost::PCI_BridgeHost() : PCI_Bridge("pci-bridge-host", 14, bridgeIdentity(1, 0)) {
    store_le<std::uint16_t>(&configSpace[MemoryLimit], 0x0001);
}

} // namespace vexmir
