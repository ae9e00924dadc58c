// Test doubles for what the processor calls in later modules. An executable that does not link io,
// firmware or debugger lists devices.cpp, firmware.cpp or debugger.cpp among its sources instead.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace vexmir {

/// The framebuffer window and one page of registers act as memory. Any other address takes a
/// machine check.
struct StandInDevices {
    static constexpr std::uint32_t kRegisterPage = 0x80800000;

    std::map<std::uint32_t, std::uint8_t> bytes;
    std::function<void()> onAccess = [] {};
    std::function<bool()> onPoll = [] { return false; };
    std::function<void()> onAttendWindow = [] {};
    std::function<void()> onVideoCall = [] {};
};

extern StandInDevices gStandInDevices;

/// Runs in place of a firmware service, before the return to the link register.
extern std::function<void()> gStandInFirmware;

/// Runs in place of the debugger's prompt. While empty, the prompt acts as if told to quit.
extern std::function<void()> gStandInPrompt;

} // namespace vexmir
