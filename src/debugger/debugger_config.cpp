#include "debugger/debugger_config.h"

#include "config/config_parser.h"

namespace vexmir {

// Configuration files may set the key, but it has no effect.
void debugger_init_config() { gConfig->acceptConfigEntryString("debugger_exec", false); }

} // namespace vexmir
