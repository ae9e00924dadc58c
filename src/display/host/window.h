// A host window of fixed size, filled by one view. A program derives from both and overrides their
// hooks, which run on the application thread. The other operations may be called from any thread
// unless they say otherwise.
#pragma once

#include "display/host/input.h"

#include <chrono>
#include <string>

struct SDL_Window;

namespace vexmir {

class HostBitmap;
class HostWindow;

class HostView {
public:
    virtual ~HostView() = default;

    /// The window's content is needed.
    virtual void Draw() = 0;
    /// Called at the window's pulse rate.
    virtual void Pulse() = 0;
    /// Gets every key and pointer message first, and passes it to its hook below. Keys that type no
    /// character have none.
    virtual void MessageReceived(const HostMessage& message);
    virtual void KeyDown(const HostMessage& message) = 0;
    virtual void KeyUp(const HostMessage& message) = 0;
    virtual void MouseDown(const HostMessage& message) = 0;
    virtual void MouseUp(const HostMessage& message) = 0;
    virtual void MouseMoved(const HostMessage& message) = 0;

protected:
    HostWindow* Window() const { return mWindow; }

private:
    friend class HostWindow;

    HostWindow* mWindow = nullptr;
};

class HostWindow {
public:
    HostWindow(int width, int height, HostView& view);
    virtual ~HostWindow() = default;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    /// The user wants the window closed. It stays until `Quit`.
    virtual void QuitRequested() = 0;

    /// Opens the window in the middle of the screen. If the host refuses, the process ends with status 1.
    void Show(const char* title);
    /// Closes it; no hook runs afterwards. A window that was shown must quit before it is destroyed.
    void Quit();
    /// Has the view draw, and waits until that is on the screen.
    void Update();

    // These three do not wait for the application thread.
    void SetTitle(std::string title);
    void SetPulseRate(std::chrono::milliseconds interval);
    /// Hides the cursor and holds it in the window, where it can move without end in any direction.
    void CapturePointer(bool on);

    // For the hooks.
    void Invalidate() { mInvalid = true; }
    void DrawBitmap(const HostBitmap& bitmap);

private:
    friend class HostApplication;
    using Clock = std::chrono::steady_clock;

    void open(const char* title);
    /// Handles what is due: events, the pulse, drawing. False if there was nothing.
    bool work();
    void dispatch(const SDL_Event& event);
    void draw();
    /// A descriptor that becomes readable when there are events, or -1.
    int eventSource() const { return mEventSource; }
    /// How long `work` can wait if no event is announced; -1 is for ever.
    int idleMilliseconds() const;

    int mWidth, mHeight;
    HostView& mView;

    // The rest belongs to the application thread.
    SDL_Window* mHandle = nullptr;
    bool mVisible = false;
    int mEventSource = -1;
    InputTranslator mInput;
    bool mInvalid = true;
    std::chrono::milliseconds mPulseInterval{0};
    Clock::time_point mNextPulse = Clock::time_point::max();
};

} // namespace vexmir
