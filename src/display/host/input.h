// Turns SDL's key and pointer events into host messages.
#pragma once

#include "display/host/message.h"

#include <array>
#include <optional>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;

namespace vexmir {

class InputTranslator {
public:
    /// Nothing for an event that is no input, or is input that the machine has no use for.
    std::optional<HostMessage> translate(const SDL_Event& event);

private:
    std::optional<HostMessage> translateKey(const SDL_KeyboardEvent& event);
    std::optional<HostMessage> translateButton(const SDL_MouseButtonEvent& event);

    std::array<int, kHostKeyCount + 1> mCharacters{}; // of each key's last press, for its release
    unsigned mButtons = 0;
};

} // namespace vexmir
