// The process's standard streams, and ending it from anywhere.
#pragma once

namespace vexmir {

/// Connects each closed standard stream to the null device. The next file to be opened would
/// otherwise take its descriptor, and receive the log. Call it before anything opens a file.
bool sys_reserve_standard_streams();

/// Writes out buffered file data and ends the process with `status`. Use it in place of exit():
/// it runs no destructors, so it is safe while the window's thread still uses static objects.
[[noreturn, gnu::cold]] void sys_exit(int status);

} // namespace vexmir
