// A display without a window, for tests of the modules that print, draw or take input. Link the
// `display` module with it.
#pragma once

#include "display/display.h"
#include "foundation/memory_file.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace vexmir {

/// Is `gDisplay` for as long as it lives, with an open console.
class FakeDisplay : public SystemDisplay {
public:
    explicit FakeDisplay(const DisplayCharacteristics& mode = gGraphicModes[4], int columns = 132,
                         int rows = 200)
        : SystemDisplay(mode), mRows(rows) {
        // Glyphs of no height keep the console out of the framebuffer.
        const std::array<std::uint8_t, 17 + 256> emptyFont{'S', 'F', 'N', 'T'};
        ConstMemMapFile font(emptyFont.data(), emptyFont.size());
        openVT(columns, rows, 0, 0, font);
        gDisplay = this;
    }
    ~FakeDisplay() override { gDisplay = nullptr; }

    void displayShow() override { ++timesShown; }
    bool getEvent(DisplayEvent& ev) override {
        if (events.empty())
            return false;
        ev = events.front();
        events.pop_front();
        return true;
    }
    /// Throws rather than wait for a key that will never come.
    void getSyncEvent(DisplayEvent& ev) override {
        do {
            if (!getEvent(ev))
                throw std::logic_error("waiting for a key, but none is queued");
        } while (ev.type != evKey);
    }
    void queueEvent(const DisplayEvent& ev) override { events.push_back(ev); }
    void startRedrawThread(int) override {}
    void finishMenu() override {}
    void attendWindow() override { ++timesAttended; }

    void press(std::uint32_t adbCode, std::uint8_t chr = 0) { queueKey({adbCode, true, chr}); }
    void release(std::uint32_t adbCode, std::uint8_t chr = 0) { queueKey({adbCode, false, chr}); }
    void type(std::uint32_t adbCode, std::uint8_t chr = 0) {
        press(adbCode, chr);
        release(adbCode, chr);
    }

    /// The console's rows joined by '\n', without blanks at their ends and without empty last rows.
    std::string consoleText() {
        std::string text;
        for (int row = 0; row < mRows; ++row) {
            for (const ConsoleCell& cell : consoleRow(row))
                text += static_cast<char>(cell.ch);
            text.erase(text.find_last_not_of(' ') + 1);
            text += '\n';
        }
        return text.erase(text.find_last_not_of('\n') + 1);
    }

    std::deque<DisplayEvent> events;
    int timesShown = 0;
    int timesAttended = 0;

private:
    void queueKey(KeyEvent key) { queueEvent(DisplayEvent::of(key)); }

    int mRows;
};

} // namespace vexmir
