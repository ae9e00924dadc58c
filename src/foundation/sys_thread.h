// Host mutexes, semaphores and threads. An int result is 0 or the host's error number.
#pragma once

#include <pthread.h>

namespace vexmir {

/// A mutex that knows its owner: a second lock by the owner returns at once and is not counted,
/// so the owner's next unlock frees it.
using sys_mutex_handle = struct HostMutex*;

int sys_create_mutex(sys_mutex_handle* m);
int sys_lock_mutex(sys_mutex_handle m);
int sys_trylock_mutex(sys_mutex_handle m);
int sys_unlock_mutex(sys_mutex_handle m);
void sys_destroy_mutex(sys_mutex_handle m);

/// Holds a mutex for a scope.
class MutexLock {
public:
    explicit MutexLock(sys_mutex_handle m) : mMutex(m) { sys_lock_mutex(mMutex); }
    ~MutexLock() { sys_unlock_mutex(mMutex); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    sys_mutex_handle mMutex;
};

/// A counting semaphore that starts at 0, with a separate lock that starts free.
using sys_semaphore_handle = struct HostSemaphore*;

int sys_create_semaphore(sys_semaphore_handle* s);
void sys_destroy_semaphore(sys_semaphore_handle s);
int sys_signal_semaphore(sys_semaphore_handle s);
/// Wakes every thread that is waiting now.
int sys_signal_all_semaphore(sys_semaphore_handle s);
int sys_wait_semaphore(sys_semaphore_handle s);
int sys_lock_semaphore(sys_semaphore_handle s);
int sys_unlock_semaphore(sys_semaphore_handle s);

using sys_thread_handle = pthread_t;

int sys_create_thread(sys_thread_handle* t, int unused, void* (*entry)(void*), void* arg);
void sys_destroy_thread(sys_thread_handle t);
[[noreturn]] void sys_exit_thread(void* value);
/// Waits for the thread and returns its exit value.
void* sys_join_thread(sys_thread_handle t);

/// Sleeps for 100 microseconds.
int sys_suspend();

} // namespace vexmir
