// Ending the process from anywhere.
#pragma once

namespace vexmir {

/// Writes out buffered file data and ends the process with `status`. Use it in place of exit():
/// it runs no destructors, so it is safe while the window's thread still uses static objects.
[[noreturn, gnu::cold]] void sys_exit(int status);

} // namespace vexmir
