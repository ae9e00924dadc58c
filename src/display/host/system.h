// What the start-up asks of the host's desktop, apart from the window.
#pragma once

#include "foundation/str.h"

namespace vexmir {

/// Starts the application thread, which a window needs. False if the host has no video output at all.
bool initSystem();
/// Ends that thread. The window must be gone by then.
void doneSystem();

inline void sys_gui_init() {}

/// Lets the user pick an existing file whose name fits `pattern`, and waits for the answer. False,
/// with `path` unchanged, if the user cancels or if zenity is not installed.
bool sys_gui_open_file_dialog(String& path, const String& title, const String& pattern, const String&,
                              const String&, bool);

/// Shows nothing and returns 0.
inline int sys_gui_messagebox(const String& /*title*/, const String& /*text*/, int /*buttons*/) { return 0; }

} // namespace vexmir
