// The host display: the guest's screen, the text console and menu drawn on it, and the source of
// keyboard and mouse input. Everything here runs on the main thread, and all drawing is clipped.
#pragma once

#include "display/colour.h"
#include "display/display_event.h"
#include "display/graphic_modes.h"
#include "foundation/array.h"
#include "foundation/stream.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace vexmir {

class Font;
class VT100Display;

/// One character of the text console.
struct ConsoleCell {
    std::uint8_t ch;
    std::uint16_t vcp;
};

using MenuAction = void (*)(void* parameter);

class SystemDisplay : public Object {
public:
    /// Also points `framebuffer` at a black picture, for as long as the display lives.
    explicit SystemDisplay(const DisplayCharacteristics& mode);
    ~SystemDisplay() override;
    SystemDisplay(const SystemDisplay&) = delete;
    SystemDisplay& operator=(const SystemDisplay&) = delete;

    /// Brings the window up to date with `framebuffer`.
    virtual void displayShow() = 0;
    virtual void drawChar(int col, int row, int vcp, unsigned char ch);
    /// Fills the cells, then repaints every row of the console from column `x` on.
    virtual void fillVT(int x, int y, int w, int h, int vcp, unsigned char ch);
    virtual void fillAllVT(int vcp, unsigned char ch);
    /// Never waits: false when no input is pending.
    virtual bool getEvent(DisplayEvent& ev) = 0;
    /// Waits for a key to go down or up. If the window is closed meanwhile, the process ends with
    /// status 0, so `ev` is always filled on return.
    virtual void getSyncEvent(DisplayEvent& ev) = 0;
    /// `getEvent` hands out queued events before any from the host.
    virtual void queueEvent(const DisplayEvent& ev) = 0;
    /// From now on the window follows `framebuffer` by itself, every `msec` milliseconds.
    virtual void startRedrawThread(int msec) = 0;
    virtual void finishMenu() = 0;
    /// For a caller that cannot take an event now: acts on the input that is meant for the emulator
    /// (closing the window, F12, the menu), and keeps the guest's for later.
    virtual void attendWindow() {}
    /// Gives a captured pointer back to the user. For a caller that stops taking events, after which
    /// F12 could not do it.
    virtual void releaseMouse() {}

    const DisplayCharacteristics& mode() const { return mMode; }
    /// All of `framebuffer`.
    std::span<std::uint8_t> pixels() { return mPixels; }

    // The palette has 256 entries. Other indexes are ignored, and read as 0.
    void setColor(int index, Colour colour);
    Colour getColor(int index) const;
    /// Only recorded: nothing draws this cursor.
    void setHWCursor(int x, int y, bool visible, unsigned char* shape);

    /// Opens a console of `columns` by `rows` cells whose top-left pixel is (`x`, `y`).
    bool openVT(int columns, int rows, int x, int y, File& fontFile);
    void closeVT();
    // These three do nothing while no console is open.
    void print(const char* text);
    /// Formats as `kz_printf` does.
    void printf(const char* fmt, ...);
    void setAnsiColor(int vcp);
    /// The cells of one console row. Changing them draws nothing.
    std::span<ConsoleCell> consoleRow(int row);

    /// Calls `visit(pixel, dx, dy)` for those pixels of a rectangle that are on the screen, with their
    /// offsets from its corner. All drawing goes through here.
    template <typename Visit>
    void forEachPixel(int x, int y, int w, int h, Visit visit);

    void putPixelRGB(int x, int y, Colour colour) { fillRGB(x, y, 1, 1, colour); }
    /// Blends by the colour's alpha.
    void putPixelRGBA(int x, int y, Colour colour) { fillRGBA(x, y, 1, 1, colour); }
    void fillRGB(int x, int y, int w, int h, Colour colour);
    void fillRGBA(int x, int y, int w, int h, Colour colour);
    void drawBox(int x, int y, int w, int h, Colour border, Colour fill);
    /// Draws the part of the circle around (`cx`, `cy`) that lies in the box.
    void drawCircleFilled(int x, int y, int w, int h, int cx, int cy, int r, Colour border, Colour fill);
    /// Uses the console's font.
    void outText(int x, int y, Colour fg, Colour bg, const char* text);

    /// Adds a button, with the GIF image read from `gif`, to the right of the others.
    void insertMenuButton(Stream& gif, MenuAction action, void* parameter);
    void drawMenu();
    void clickMenu(int x, int y);

    /// Lets the user pick up to four keys, then queues them as one chord. The guest waits meanwhile.
    void composeKeyDialog();

protected:
    const Palette& palette() const { return mPalette; }

    int mMenuHeight = 20;

private:
    struct HardwareCursor {
        int x = 0, y = 0;
        bool visible = false;
        unsigned char* shape = nullptr;
    };

    Colour cellColour(int vc) const;
    void paintCell(int col, int row);

    DisplayCharacteristics mMode;
    std::vector<std::uint8_t> mPixels;
    Palette mPalette{};
    HardwareCursor mHWCursor;

    std::unique_ptr<VT100Display> mTerminal;
    std::unique_ptr<Font> mFont;
    int mColumns = 0, mRows = 0;
    int mConsoleX = 0, mConsoleY = 0;
    std::vector<ConsoleCell> mCells;

    Array mMenu{true, 4};
    int mNextMenuX = 0;
};

template <typename Visit>
void SystemDisplay::forEachPixel(int x, int y, int w, int h, Visit visit) {
    const int size = mMode.bytesPerPixel;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::clamp<std::int64_t>(std::int64_t{x} + w, 0, mMode.width);
    const int bottom = std::clamp<std::int64_t>(std::int64_t{y} + h, 0, mMode.height);
    for (int line = top; line < bottom; ++line) {
        std::uint8_t* const start = &mPixels[line * mMode.width * size];
        for (int column = left; column < right; ++column)
            visit(start + column * size, column - x, line - y);
    }
}

/// The one display. It exists from the opening of the start screen until the machine has stopped.
extern SystemDisplay* gDisplay;

/// The guest's video memory: `gDisplay->mode().frameSize()` bytes of big-endian pixels, with no
/// padding between lines. Null while there is no display.
extern std::uint8_t* framebuffer;

/// Opens the host window and returns its display, or returns `gDisplay` if that exists already.
SystemDisplay* allocSystemDisplay(const char* title, const DisplayCharacteristics& mode);

} // namespace vexmir
