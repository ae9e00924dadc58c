// The PCI bus: its devices, the host bridge's configuration registers, and the memory and I/O spaces.
#pragma once

#include "foundation/tree.h"
#include "io/pci/pci_device.h"

#include <cstdint>
#include <memory>

namespace vexmir {

/// Owns every `PCI_Device`, ordered by bus and device number.
extern AVLTree* gPCI_Devices;

/// Inserts the device into `gPCI_Devices`. Its place on the bus must be free.
void pci_add_device(std::unique_ptr<PCI_Device> device);

// The configuration window.
void pci_read(std::uint32_t addr, std::uint32_t& data, int size);
void pci_write(std::uint32_t addr, std::uint32_t data, int size);
bool pci_can_inspect(std::uint32_t addr, int size);
/// Moves the data latch to or from the register that the address register selects.
void pci_config_access(bool write, int offset, int size);

// Memory space.
void pci_read_device(std::uint32_t addr, std::uint32_t& data, int size);
void pci_write_device(std::uint32_t addr, std::uint32_t data, int size);

// I/O space; `addr` is a physical address, not a port.
void isa_read(std::uint32_t addr, std::uint32_t& data, int size);
void isa_write(std::uint32_t addr, std::uint32_t data, int size);

void pci_init_config();
/// Deletes the devices of an earlier call, then builds the bus anew.
void pci_init();

} // namespace vexmir
