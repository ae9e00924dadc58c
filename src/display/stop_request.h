// The display's one call into a later module.
#pragma once

namespace vexmir {

/// Makes the processor's run loop return. The display calls it when the window is closed; the
/// processor defines it.
void ppc_stop();

} // namespace vexmir
