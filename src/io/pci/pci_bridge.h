// The PCI bridges. They only describe the bus: nothing is forwarded, since every device is reached
// directly by its own bus number and BARs.
#pragma once

#include "io/pci/pci_device.h"

namespace vexmir {

class PCI_Bridge : public PCI_Device {
protected:
    /// A bridge from bus 0 to bus 1.
    PCI_Bridge(const char* name, std::uint8_t dev, const PciIdentity& identity);
};

class PCI_BridgeP2P : public PCI_Bridge {
public:
    PCI_BridgeP2P();
};

/// Not on the bus: guests find the host bridge in the device tree.
class PCI_BridgeHost : public PCI_Bridge {
public:
    PCI_BridgeHost();
};

} // namespace vexmir
