// The Open Firmware emulation as the start-up sequence sees it: its settings and its life cycle.
#pragma once

#include "foundation/str.h"

namespace vexmir {

enum class PromBootMethod { Auto, Select, Force };

extern PromBootMethod gPromBootMethod;
/// The value of "prom_env_bootpath", or empty.
extern String gPromBootPath;

void prom_init_config();
/// Builds the device tree and the firmware's memory. RAM, the processor with its page table, the
/// drives and the display must stand.
void prom_init();

// Both delete the device tree and the page map. A normal shut-down needs neither.
void prom_done();
void prom_quiesce();

} // namespace vexmir
