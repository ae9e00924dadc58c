#include "display/adb_keys.h"

namespace vexmir {

// clang-format off
const std::array<const char*, 128> adbKeyNames{
    /* 00 */ "A", "S", "D", "F", "H", "G", "Z", "X",
    /* 08 */ "C", "V", "", "B", "Q", "W", "E", "R",
    /* 10 */ "Y", "T", "1", "2", "3", "4", "6", "5",
    /* 18 */ "=", "9", "7", "-", "8", "0", "]", "O",
    /* 20 */ "U", "[", "I", "P", "Return", "L", "J", "'",
    /* 28 */ "K", ";", "\\", ",", "/", "N", "M", ".",
    /* 30 */ "Tab", "Space", "`", "Backspace", "", "Escape", "Ctrl", "Right-Alt",
    /* 38 */ "Shift", "Caps-Lock", "Alt", "Left", "Right", "Down", "Up", "",
    /* 40 */ "", "Keypad .", "", "Keypad *", "", "Keypad +", "", "Numlock",
    /* 48 */ "", "", "", "Keypad /", "Keypad Enter", "", "Keypad -", "",
    /* 50 */ "", "", "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5",
    /* 58 */ "Keypad 6", "Keypad 7", "", "Keypad 8", "Keypad 9", "", "", "",
    /* 60 */ "F5", "F6", "F7", "F3", "F8", "F9", "", "F11",
    /* 68 */ "", "F13", "", "Scrolllock", "", "F10", "", "F12",
    /* 70 */ "", "Pause", "Insert", "Home", "Pageup", "Delete", "F4", "End",
    /* 78 */ "F2", "Pagedown", "F1", "", "", "", "", "",
};

const std::array<std::uint8_t, kHostKeyCount + 1> beosToAdbKey{
    kAdbNone,
    // Escape, F1 to F12; Print Screen, Scroll Lock, Pause
    0x35, 0x7a, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64, 0x65, 0x6d, 0x67, 0x6f,
    kAdbNone, 0x6b, 0x71,
    // ` 1 2 3 4 5 6 7 8 9 0 - = Backspace; Insert, Home, Page Up; keypad Num Lock / * -
    0x32, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1a, 0x1c, 0x19, 0x1d, 0x1b, 0x18, 0x33,
    0x72, 0x73, 0x74, 0x47, 0x4b, 0x43, 0x4e,
    // Tab Q W E R T Y U I O P [ ] \; Delete, End, Page Down; keypad 7 8 9 +
    0x30, 0x0c, 0x0d, 0x0e, 0x0f, 0x11, 0x10, 0x20, 0x22, 0x1f, 0x23, 0x21, 0x1e, 0x2a,
    0x75, 0x77, 0x79, 0x59, 0x5b, 0x5c, 0x45,
    // Caps Lock A S D F G H J K L ; ' Return; keypad 4 5 6
    0x39, 0x00, 0x01, 0x02, 0x03, 0x05, 0x04, 0x26, 0x28, 0x25, 0x29, 0x27, 0x24,
    0x56, 0x57, 0x58,
    // Shift Z X C V B N M , . / Shift; Up; keypad 1 2 3 Enter
    0x38, 0x06, 0x07, 0x08, 0x09, 0x0b, 0x2d, 0x2e, 0x2b, 0x2f, 0x2c, 0x38,
    0x3e, 0x53, 0x54, 0x55, 0x4c,
    // Ctrl, Alt, Space, Alt, Ctrl; Left, Down, Right; keypad 0 .
    0x36, 0x37, 0x31, 0x3a, 0x36,
    0x3b, 0x3d, 0x3c, 0x52, 0x41,
};
// clang-format on

} // namespace vexmir
