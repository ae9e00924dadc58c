// The debugger's part in start-up. The run loop creates and enters the debugger itself.
#pragma once

namespace vexmir {

/// Declares the key "debugger_exec".
void debugger_init_config();

} // namespace vexmir
