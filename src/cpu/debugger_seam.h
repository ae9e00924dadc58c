// The processor's way into the debugger. The debugger module defines these functions.
#pragma once

namespace vexmir {

/// Creates `gDebugger`, set to dump the registers whenever its prompt opens. `ppc_run` starts with this.
void debugger_create();

/// Runs the prompt until a command resumes the machine. `gCPU.opcode` has been fetched from
/// `gCPU.pc` and is executed afterwards. Any register, breakpoint or memory may be changed meanwhile.
void debugger_enter();

} // namespace vexmir
