// The front end: the display that lives in a host window. It turns the window's messages into
// display events, and keeps F12, which captures and releases the mouse, for itself.
#pragma once

#include "display/display.h"
#include "display/host/bitmap.h"
#include "display/sysview.h"

#include <deque>
#include <optional>
#include <string>

namespace vexmir {

class BeOSSystemDisplay final : public SystemDisplay {
public:
    /// Opens the window; `initSystem` must have run. A mode that cannot be shown ends the process.
    BeOSSystemDisplay(const char* title, const DisplayCharacteristics& mode);
    ~BeOSSystemDisplay() override;

    int toString(char* buf, int maxlen) const override;

    void displayShow() override { mWindow.Update(); }
    bool getEvent(DisplayEvent& ev) override;
    void getSyncEvent(DisplayEvent& ev) override;
    void queueEvent(const DisplayEvent& ev) override { mQueuedEvents.push_back(ev); }
    void startRedrawThread(int msec) override { mWindow.SetPulseRate(std::chrono::milliseconds(msec)); }
    void finishMenu() override {}
    void attendWindow() override;
    void releaseMouse() override;

    void clientMouseEnable(bool on);
    void updateTitle() { mWindow.SetTitle(fullTitle()); }
    void eventLoop(void*) {}

    /// Runs on the application thread, and reads `framebuffer` without a lock: at worst one frame
    /// shows a half-finished update.
    void convertDisplayClientToServer();

    SDView& view() { return mView; }

private:
    std::string fullTitle() const;
    std::optional<DisplayEvent> translate(const HostMessage& message);
    std::optional<DisplayEvent> translateKey(const HostMessage& message);
    std::optional<DisplayEvent> translateMouse(const HostMessage& message);

    std::string mTitle;
    DisplayCharacteristics mServerMode;
    HostBitmap mBitmap;
    SDView mView;
    SDWindow mWindow;

    std::deque<DisplayEvent> mQueuedEvents;
    std::deque<DisplayEvent> mHeldEvents; // host input that `attendWindow` came across
    bool mMouseCaptured = false;
};

/// The storage unit for pixels of `bits` bits: 8, 16 or 32.
constexpr unsigned bitsPerPixelToXBitmapPad(unsigned bits) { return bits <= 8 ? 8 : bits <= 16 ? 16 : 32; }

/// Describes a mode on standard error.
void dumpDisplayChar(const DisplayCharacteristics& mode);

} // namespace vexmir
