/*
 * Turns an SDL event into at most one host message. A key gets its number from the keyboard table
 * and its character from Ctrl, from the text event queued behind the press, or from SDL's key
 * symbol, in that order. The translator remembers the character of each key's last press and the
 * set of buttons that are down, so events must be translated in the order they arrive. A press
 * must also be translated before the next event is taken from the queue, or its text is missed.
 */
#include "display/host/input.h"

#include <algorithm>

#include <SDL.h>

namespace vexmir {
namespace {

using What = HostMessage::What;

/// The host keys in the order of their numbers.
constexpr std::array<SDL_Scancode, kHostKeyCount> kKeyboard{
    // 1 to 16
    SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11,
    SDL_SCANCODE_F12, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_PAUSE,
    // 17 to 37
    SDL_SCANCODE_GRAVE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
    SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_MINUS,
    SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_INSERT, SDL_SCANCODE_HOME, SDL_SCANCODE_PAGEUP,
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_MINUS,
    // 38 to 58
    SDL_SCANCODE_TAB, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
    SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
    SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_DELETE, SDL_SCANCODE_END,
    SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_PLUS,
    // 59 to 74
    SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
    SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
    SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6,
    // 75 to 91
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
    SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH,
    SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UP, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
    SDL_SCANCODE_KP_ENTER,
    // 92 to 101
    SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE, SDL_SCANCODE_RALT, SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD};

/// 0 for a key that a 101-key keyboard lacks.
int keyNumber(SDL_Scancode scancode) {
    const auto found = std::ranges::find(kKeyboard, scancode);
    // Numbers start at 1, so Escape at index 0 becomes 1, and 0 stays free for a key that is not
    // found.
    return found == kKeyboard.end() ? 0 : static_cast<int>(found - kKeyboard.begin()) + 1;
}

/// The first character of a UTF-8 text, or 0 if Latin-1 lacks it.
int firstLatin1(const char* text) {
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return lead;
    // Leads 0xc2 and 0xc3 cover U+0080 to U+00FF. For U+00E9, the bytes c3 a9 give 3 << 6 = 0xc0
    // and 0x29, together 0xe9. A higher lead is beyond Latin-1.
    return lead <= 0xc3 ? (lead & 0x03) << 6 | (text[1] & 0x3f) : 0;
}

/// SDL reports what a press has typed as a second event, right behind the first.
int typedText() {
    SDL_Event next;
    // Peeking leaves the event in the queue. The range includes key events, so if another press or
    // release comes first, that one is found and later text is not credited to this key.
    const bool typed = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) == 1 &&
                       next.type == SDL_TEXTINPUT;
    return typed ? firstLatin1(next.text.text) : 0;
}

int characterOf(const SDL_Keysym& key) {
    // Ctrl with a letter gives a control code without looking at the text: Ctrl-C is 99 - 97 + 1 =
    // 3.
    if (key.mod & KMOD_CTRL && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return key.sym - SDLK_a + 1;
    if (const int typed = typedText())
        return typed;
    // The symbol of this key lies far above SDLK_DELETE, so the last line would turn it into 0.
    if (key.sym == SDLK_KP_ENTER)
        return SDLK_RETURN;
    // The symbols of Return, Tab, Backspace and their like are their ASCII codes.
    return key.sym <= SDLK_DELETE ? key.sym : 0;
}

unsigned buttonOf(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return LeftButton;
    case SDL_BUTTON_RIGHT: return RightButton;
    case SDL_BUTTON_MIDDLE: return MiddleButton;
    default: return 0;
    }
}

} // namespace

std::optional<HostMessage> InputTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translateButton(event.button);
    case SDL_MOUSEMOTION:
        return HostMessage{.what = What::MouseMoved,
                           .x = event.motion.x,
                           .y = event.motion.y,
                           .dx = event.motion.xrel,
                           .dy = event.motion.yrel,
                           .buttons = mButtons};
    default: return std::nullopt;
    }
}

std::optional<HostMessage> InputTranslator::translateKey(const SDL_KeyboardEvent& event) {
    // An ADB keyboard reports a held key once; repeating it is up to the guest.
    const int key = keyNumber(event.keysym.scancode);
    if (key == 0 || event.repeat)
        return std::nullopt;

    // A release repeats the character of its press, even if the modifiers have changed since:
    // after Shift-A, letting go of Shift first still releases 'A', not 'a'. A key with no press on
    // record has 0 and is reported as unmapped.
    int& character = mCharacters[key];
    if (event.type == SDL_KEYUP)
        return HostMessage{character ? What::KeyUp : What::UnmappedKeyUp, key, character};
    character = characterOf(event.keysym);
    return HostMessage{character ? What::KeyDown : What::UnmappedKeyDown, key, character};
}

std::optional<HostMessage> InputTranslator::translateButton(const SDL_MouseButtonEvent& event) {
    const unsigned button = buttonOf(event.button);
    if (!button)
        return std::nullopt;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The set changes before the message is built, so a press includes its own button and a
    // release does not. With left held, pressing right gives 1 | 2 = 3; releasing left then leaves
    // 2.
    mButtons = down ? mButtons | button : mButtons & ~button;
    return HostMessage{
        .what = down ? What::MouseDown : What::MouseUp, .x = event.x, .y = event.y, .buttons = mButtons};
}

} // namespace vexmir
