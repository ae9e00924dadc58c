// Input as the host window reports it.
#pragma once

namespace vexmir {

/// Host keys are numbered from 1 by their place on a 101-key keyboard, row by row from Escape.
inline constexpr int kHostKeyCount = 101;

enum HostButton : unsigned { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

struct HostMessage {
    enum class What {
        KeyDown,
        KeyUp,
        UnmappedKeyDown, ///< of a key that types no character
        UnmappedKeyUp,
        MouseDown,
        MouseUp,
        MouseMoved,
        QuitRequested,
    };

    What what;

    int key = 0;
    int character = 0; ///< Latin-1, as the host's layout and modifier keys make it

    int x = 0, y = 0;     ///< where the pointer is in the window
    int dx = 0, dy = 0;   ///< how far it moved since the last message
    unsigned buttons = 0; ///< a set of `HostButton`: those that are down
};

} // namespace vexmir
