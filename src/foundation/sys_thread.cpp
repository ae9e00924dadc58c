/*
 * Implements mutexes, semaphores and threads over the C++ library and POSIX threads. Mutex and
 * semaphore handles are heap records, made by create() and freed by the matching destroy call, so
 * no thread may still be using one by then. A mutex keeps its owner beside the lock so that each
 * call can tell the owner from other threads, while a semaphore is two independent Counters.
 */
#include "foundation/sys_thread.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include <unistd.h>

namespace vexmir {
namespace {

/// A counting semaphore that knows how many threads wait for it.
class Counter {
public:
    explicit Counter(int count) : mCount(count) {}

    int acquire() {
        std::unique_lock guard(mGuard);
        // Counted under the guard, before the wait lets go of it, so releaseWaiting() sees this
        // thread.
        ++mWaiting;
        mReleased.wait(guard, [this] { return mCount > 0; });
        --mWaiting;
        --mCount;
        return 0;
    }

    int release() {
        const std::lock_guard guard(mGuard);
        ++mCount;
        mReleased.notify_one();
        return 0;
    }

    int releaseWaiting() {
        const std::lock_guard guard(mGuard);
        // One unit for each waiter: with count 0 and three waiting it becomes 3, and those three
        // bring it back to 0. A larger count is kept, and with nobody waiting nothing is added.
        mCount = std::max(mCount, mWaiting);
        mReleased.notify_all();
        return 0;
    }

private:
    std::mutex mGuard;
    std::condition_variable mReleased;
    int mCount;
    int mWaiting = 0;
};

template <typename Record>
int create(Record** handle) {
    auto* record = new (std::nothrow) Record;
    if (!record)
        return ENOMEM;
    *handle = record;
    return 0;
}

} // namespace

struct HostMutex {
    // Relaxed order is enough: a thread finds its own id here only if it wrote it itself.
    bool heldByCaller() const { return owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void setOwner(std::thread::id id) { owner.store(id, std::memory_order_relaxed); }

    std::atomic<std::thread::id> owner;
    std::mutex lock;
};

struct HostSemaphore {
    Counter signal{0};
    // Has no owner: a second acquire by the same thread blocks, and waiting on `signal` does not
    // give it up.
    Counter lock{1};
};

int sys_create_mutex(sys_mutex_handle* m) { return create(m); }

int sys_lock_mutex(sys_mutex_handle m) {
    if (!m->heldByCaller()) {
        m->lock.lock();
        m->setOwner(std::this_thread::get_id());
    }
    return 0;
}

int sys_trylock_mutex(sys_mutex_handle m) {
    if (!m->heldByCaller() && !m->lock.try_lock())
        return EWOULDBLOCK;
    m->setOwner(std::this_thread::get_id());
    return 0;
}

int sys_unlock_mutex(sys_mutex_handle m) {
    if (!m->heldByCaller())
        return EPERM;
    // Cleared while the lock is still held. After unlock() another thread may have stored its own
    // id, which this would wipe out.
    m->setOwner({});
    m->lock.unlock();
    return 0;
}

void sys_destroy_mutex(sys_mutex_handle m) { delete m; }

int sys_create_semaphore(sys_semaphore_handle* s) { return create(s); }
void sys_destroy_semaphore(sys_semaphore_handle s) { delete s; }
int sys_signal_semaphore(sys_semaphore_handle s) { return s->signal.release(); }
int sys_signal_all_semaphore(sys_semaphore_handle s) { return s->signal.releaseWaiting(); }
int sys_wait_semaphore(sys_semaphore_handle s) { return s->signal.acquire(); }
int sys_lock_semaphore(sys_semaphore_handle s) { return s->lock.acquire(); }
int sys_unlock_semaphore(sys_semaphore_handle s) { return s->lock.release(); }

int sys_create_thread(sys_thread_handle* t, int, void* (*entry)(void*), void* arg) {
    const int error = pthread_create(t, nullptr, entry, arg);
    // The handle is valid only on success. The name's 15 characters and terminator just fill the
    // 16 bytes Linux allows.
    if (!error)
        pthread_setname_np(*t, "a Vexmir thread");
    return error;
}

void sys_destroy_thread(sys_thread_handle) {}

void sys_exit_thread(void* value) { pthread_exit(value); }

void* sys_join_thread(sys_thread_handle t) {
    void* value = nullptr;
    pthread_join(t, &value);
    return value;
}

int sys_suspend() { return usleep(100) == 0 ? 0 : errno; }

} // namespace vexmir
