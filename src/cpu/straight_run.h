// The run loop executes most instructions in straight runs: while `pc` stays in a stretch of the code
// page that holds no breakpoint, it looks at nothing else. One comparison against the size of that
// stretch is thus all that a turn pays for the code page, the debugger and pending events together.
#pragma once

#include "cpu/ppc_state.h"

namespace vexmir {

/// Makes the run loop look at everything again after the current instruction. Whatever changes
/// the code page, the MSR, the decrementer, an event flag or the single-step flag calls this.
inline void end_straight_run() { gCPU.straight_run_size = 0; }

} // namespace vexmir
