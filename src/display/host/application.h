// The application thread. It makes every SDL call, so the window stays alive whatever the main thread
// does; other threads hand it tasks. With nothing to do, it sleeps.
#pragma once

#include "foundation/sys_thread.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace vexmir {

class HostWindow;

class HostApplication {
public:
    /// Starts the thread and waits until it has opened the host's video output. False if it cannot.
    bool start();
    /// Finishes the posted tasks and ends the thread.
    void quit();

    using Task = std::function<void()>;
    /// Has the application thread run `task`, after those posted before.
    void post(Task task);
    /// The same, and waits until it is done.
    void call(const Task& task);

    /// The window that receives events, or null. For the application thread only.
    void setWindow(HostWindow* window) { mWindow = window; }

private:
    static void* bapp_thread(void* application);
    void run();
    void runTasks();
    void sleep() const;

    sys_thread_handle mThread{};
    int mWakeUp = -1; // an eventfd that counts new tasks

    std::mutex mTaskGuard;
    std::condition_variable mTaskDone;
    std::vector<Task> mTasks;

    HostWindow* mWindow = nullptr;
    bool mRunning = true;
};

/// Exists between `initSystem` and `doneSystem`.
extern HostApplication* be_app;

} // namespace vexmir
