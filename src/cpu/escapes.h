// The three instructions that this machine adds to the PowerPC: the firmware call, and a memory
// fill and copy that run at host speed. They work in user state too.
#pragma once

namespace vexmir {

/// Executes the current instruction if it is an escape, and tells whether it was.
bool run_escape();

} // namespace vexmir
