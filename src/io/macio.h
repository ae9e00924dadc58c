// The Mac I/O controller as a PCI device. The interrupt controller, CUDA and the NVRAM lie inside its
// memory range but are modules of their own; what is left here is an idle DBDMA channel.
#pragma once

namespace vexmir {

void macio_init_config();
/// Puts the controller on the PCI bus.
void macio_init();

} // namespace vexmir
