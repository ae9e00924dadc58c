// An optional OHCI USB controller with one port and nothing plugged in. A driver can set it up; it
// never runs a schedule or interrupts.
#pragma once

namespace vexmir {

void usb_init_config();
/// Puts the controller on the PCI bus if the configuration asks for it.
void usb_init();

} // namespace vexmir
