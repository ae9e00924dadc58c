/*
 * Runs a window whose SDL calls and changing state stay on the application thread. The public
 * operations reach that thread through tasks, some of which the caller waits for. Between tasks
 * the thread has the window take a turn, which dispatches queued events, then gives a pulse that
 * is due, then draws if the content is invalid. After an idle turn, the window also tells the
 * thread how long it may sleep.
 */
#include "display/host/window.h"

#include "display/host/application.h"
#include "display/host/bitmap.h"
#include "foundation/format.h"
#include "foundation/sys_process.h"

#include <algorithm>
#include <string_view>

#include <SDL.h>
#include <SDL_syswm.h>

namespace vexmir {
namespace {

/// The socket to the X server, or -1 on another window system.
int connectionOf([[maybe_unused]] SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info{};
    // SDL checks this version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

} // namespace

void HostView::MessageReceived(const HostMessage& message) {
    using What = HostMessage::What;
    switch (message.what) {
    case What::KeyDown: return KeyDown(message);
    case What::KeyUp: return KeyUp(message);
    case What::MouseDown: return MouseDown(message);
    case What::MouseUp: return MouseUp(message);
    case What::MouseMoved: return MouseMoved(message);
    default: break;
    }
}

HostWindow::HostWindow(int width, int height, HostView& view) : mWidth(width), mHeight(height), mView(view) {
    view.mWindow = this;
}

void HostWindow::Show(const char* title) {
    be_app->call([&] { open(title); });
}

void HostWindow::open(const char* title) {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    mVisible = driver != "offscreen" && driver != "dummy";
    if (!mVisible)
        kz_fprintf(stderr, "no display found: no window will be visible\n");
    // Left to itself SDL copies pixels through OpenGL, which is slow to start and large in memory.
    // X11 can do without.
    if (driver == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    mHandle = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mWidth, mHeight, 0);
    // Asking for the surface now makes a missing one fail at opening instead of at the first
    // drawing.
    if (!mHandle || (mVisible && !SDL_GetWindowSurface(mHandle))) {
        kz_fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        sys_exit(1);
    }
    mEventSource = connectionOf(mHandle);
    be_app->setWindow(this);
}

void HostWindow::Quit() {
    be_app->call([this] {
        // Tasks posted earlier have run by now, with the handle still alive. Clearing the pointer
        // keeps later turns away from this window.
        be_app->setWindow(nullptr);
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(mHandle);
    });
}

void HostWindow::Update() {
    // This waits for the application thread, so a hook, which runs there, must use Invalidate
    // instead or it would wait for itself.
    be_app->call([this] { draw(); });
}

void HostWindow::SetTitle(std::string title) {
    be_app->post([this, title = std::move(title)] { SDL_SetWindowTitle(mHandle, title.c_str()); });
}

void HostWindow::SetPulseRate(std::chrono::milliseconds interval) {
    be_app->post([this, interval] {
        mPulseInterval = interval;
        // The first pulse comes a full interval from now. An interval of 0 stops the pulse, since
        // the latest possible time is never reached.
        mNextPulse = interval.count() > 0 ? Clock::now() + interval : Clock::time_point::max();
    });
}

void HostWindow::CapturePointer(bool on) {
    be_app->post([on] { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); });
}

void HostWindow::DrawBitmap(const HostBitmap& bitmap) {
    if (SDL_Surface* screen = SDL_GetWindowSurface(mHandle)) {
        SDL_BlitSurface(bitmap.mSurface, nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(mHandle);
    }
}

bool HostWindow::work() {
    bool busy = false;
    for (SDL_Event event; SDL_PollEvent(&event); busy = true)
        dispatch(event);

    if (const Clock::time_point now = Clock::now(); now >= mNextPulse) {
        // Counting from now drops missed pulses: with a 20 ms interval, a pulse due at 100 but
        // given at 170 is followed by one at 190, not by a burst.
        mNextPulse = now + mPulseInterval;
        mView.Pulse();
    }
    if (!mInvalid)
        return busy;
    draw();
    return true;
}

void HostWindow::dispatch(const SDL_Event& event) {
    if (const std::optional<HostMessage> message = mInput.translate(event))
        mView.MessageReceived(*message);
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        Invalidate();
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        QuitRequested();
}

void HostWindow::draw() {
    // Cleared before drawing, so that a view can ask for another turn from within Draw. It is
    // cleared for an invisible window too, or work would report activity for ever and the thread
    // would never sleep.
    mInvalid = false;
    if (mVisible)
        mView.Draw();
}

int HostWindow::idleMilliseconds() const {
    using std::chrono::milliseconds;
    // A window system that does not announce its events has to be asked.
    constexpr milliseconds kAskingInterval{10};

    const Clock::time_point now = Clock::now();
    const Clock::time_point due =
        mVisible && mEventSource < 0 ? std::min(mNextPulse, now + kAskingInterval) : mNextPulse;
    if (due == Clock::time_point::max())
        return -1;
    // Rounding up avoids waking just before the pulse and spinning with a timeout of 0: 16.2 ms
    // becomes 17. An overdue pulse gives 0, as a negative timeout would make poll wait without
    // end.
    return static_cast<int>(std::chrono::ceil<milliseconds>(std::max(due, now) - now).count());
}

} // namespace vexmir
