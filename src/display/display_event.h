// Host input, as the machine's devices and firmware receive it.
#pragma once

#include <cstdint>

namespace vexmir {

enum DisplayEventType : std::uint32_t { evNone = 0, evKey = 1, evMouse = 2 };

/// The ADB key codes that mean something to the emulator itself.
inline constexpr std::uint32_t kAdbReturn = 0x24, kAdbBackspace = 0x33, kAdbEscape = 0x35, kAdbF11 = 0x67,
                               kAdbF12 = 0x6f;

struct KeyEvent {
    std::uint32_t keycode; ///< ADB key code
    bool pressed;
    std::uint8_t chr; ///< the Latin-1 character that the host reported, or 0
};

struct MouseEvent {
    std::int32_t x, y;       ///< position in the window
    std::int32_t relx, rely; ///< movement since the last event
    bool button1, button2, button3;
};

/// `type` tells which of the two records is filled.
struct DisplayEvent {
    DisplayEventType type = evNone;
    KeyEvent key{};
    MouseEvent mouse{};

    static constexpr DisplayEvent of(KeyEvent key) { return {evKey, key, {}}; }
    static constexpr DisplayEvent of(MouseEvent mouse) { return {evMouse, {}, mouse}; }

    constexpr bool isKeyPress() const { return type == evKey && key.pressed; }
};

} // namespace vexmir
