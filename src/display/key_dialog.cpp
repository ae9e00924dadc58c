// The dialog for key chords that the host would keep for itself, such as Ctrl + Alt + Delete.
#include "display/display.h"

#include "display/adb_keys.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vexmir {
namespace {

using Chord = std::vector<std::uint32_t>;

// `toggle` turns away a fifth key.
constexpr std::size_t kLongestChord = 4;

// The first key gets an empty separator, and later ones " + ". A key beyond the name table adds
// its separator but no name.
std::string describe(const Chord& chord) {
    std::string text;
    const char* separator = "";
    for (const std::uint32_t key : chord) {
        text += std::exchange(separator, " + ");
        if (key < adbKeyNames.size())
            text += adbKeyNames[key];
    }
    return text;
}

void drawDialog(SystemDisplay& display, const Chord& chord) {
    constexpr int kWidth = 400, kHeight = 200;
    constexpr Colour kInk = 0xff000000, kFill = 0xb0eeeeaa, kClear = 0;
    const int x = (display.mode().width - kWidth) / 2;
    const int y = (display.mode().height - kHeight) / 2;

    display.drawBox(x, y, kWidth, kHeight, kInk, kFill);
    display.outText(x + 10, y + 10, kInk, kClear, "Press keys to compose key sequence...");
    display.outText(x + 10, y + 50, kInk, kClear, describe(chord).c_str());
}

// Releases and other events that arrive meanwhile are taken and dropped.
std::uint32_t awaitKeyPress(SystemDisplay& display) {
    DisplayEvent event;
    while (!event.isKeyPress())
        display.getSyncEvent(event);
    return event.key.keycode;
}

// A key that is already in the chord is taken out. A new one goes to the end, so the order of
// pressing is kept.
void toggle(Chord& chord, std::uint32_t key) {
    if (std::erase(chord, key) == 0 && chord.size() < kLongestChord)
        chord.push_back(key);
}

} // namespace

void SystemDisplay::composeKeyDialog() {
    // Taken before the first drawing. The box has a translucent fill (alpha 0xb0), so it must go
    // onto the untouched picture each time, or the layers would add up.
    const std::vector<std::uint8_t> backdrop = mPixels;
    Chord chord;
    for (;;) {
        drawDialog(*this, chord);
        displayShow();
        const std::uint32_t key = awaitKeyPress(*this);
        // Comes before the test for F11, so the box is gone from the pixels on leaving too.
        std::ranges::copy(backdrop, mPixels.begin());
        if (key == kAdbF11)
            break;
        toggle(chord, key);
    }

    // The first pass queues presses, and the second releases in reverse: Ctrl, Alt, Delete go
    // down, then Delete, Alt, Ctrl come up. An empty chord queues nothing.
    for (const bool pressed : {true, false}) {
        for (const std::uint32_t key : chord)
            queueEvent(DisplayEvent::of(KeyEvent{key, pressed, 0}));
        std::ranges::reverse(chord);
    }
}

} // namespace vexmir
