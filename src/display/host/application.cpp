#include "display/host/application.h"

#include "display/host/system.h"
#include "display/host/window.h"
#include "foundation/format.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vexmir {

HostApplication* be_app = nullptr;

namespace {

bool openVideo() {
    // SDL's defaults suit a game: it would catch Ctrl-C, and stop the screen saver and the compositor.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vexmir");
    // Without a desktop, trying the other drivers only makes noise, or takes over the Linux console.
    // SDL_VIDEODRIVER in the environment still has the last word.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    if (SDL_Init(SDL_INIT_VIDEO) == 0)
        return true;
    kz_fprintf(stderr, "cannot open the host's video output: %s\n", SDL_GetError());
    return false;
}

} // namespace

bool HostApplication::start() {
    mWakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mWakeUp < 0)
        return false;
    if (sys_create_thread(&mThread, 0, bapp_thread, this) != 0) {
        close(mWakeUp);
        return false;
    }

    bool opened = false;
    call([&] { opened = openVideo(); });
    if (!opened)
        quit();
    return opened;
}

void HostApplication::quit() {
    post([this] { mRunning = false; });
    sys_join_thread(mThread);
    close(mWakeUp);
}

void HostApplication::post(Task task) {
    const std::lock_guard guard(mTaskGuard);
    mTasks.push_back(std::move(task));
    eventfd_write(mWakeUp, 1);
}

void HostApplication::call(const Task& task) {
    bool done = false;
    post([&] {
        task();
        const std::lock_guard guard(mTaskGuard);
        done = true;
        mTaskDone.notify_all();
    });
    std::unique_lock guard(mTaskGuard);
    mTaskDone.wait(guard, [&] { return done; });
}

void* HostApplication::bapp_thread(void* application) {
    static_cast<HostApplication*>(application)->run();
    return nullptr;
}

void HostApplication::run() {
    for (runTasks(); mRunning; runTasks()) {
        // Talking to the window system can queue events that poll() will not announce, so the thread
        // sleeps only after a turn in which the window did nothing.
        if (!mWindow || !mWindow->work())
            sleep();
    }
    SDL_Quit();
}

void HostApplication::runTasks() {
    eventfd_t ignored = 0;
    eventfd_read(mWakeUp, &ignored);
    std::unique_lock guard(mTaskGuard);
    const std::vector<Task> tasks = std::exchange(mTasks, {});
    guard.unlock();
    for (const Task& task : tasks)
        task();
}

// SDL_WaitEvent would do for some drivers, but with the others it wakes every millisecond.
void HostApplication::sleep() const {
    pollfd sources[] = {{mWakeUp, POLLIN, 0}, {mWindow ? mWindow->eventSource() : -1, POLLIN, 0}};
    poll(sources, std::size(sources), mWindow ? mWindow->idleMilliseconds() : -1);
}

bool initSystem() {
    if (setuid(getuid()) != 0)
        return false;
    // SDL would pick a DirectColor visual, whose colours screenshot tools get wrong. There is no hint
    // for this, and the environment is safe to change only before the thread starts.
    setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);

    auto application = std::make_unique<HostApplication>();
    if (!application->start())
        return false;
    be_app = application.release();
    return true;
}

void doneSystem() {
    const std::unique_ptr<HostApplication> application(std::exchange(be_app, nullptr));
    if (application)
        application->quit();
}

} // namespace vexmir
