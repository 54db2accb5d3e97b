#pragma once
// The platform counting semaphore under Semaphore and CappedSemaphore: a POSIX
// unnamed semaphore. Any thread may signal or wait.

#include <semaphore.h>

class PlatformSemaphore
{
public:
    PlatformSemaphore() = default;
    PlatformSemaphore(const PlatformSemaphore&) = delete;
    PlatformSemaphore& operator=(const PlatformSemaphore&) = delete;

    // Creates the semaphore with count 0. No failure is reported: a semaphore
    // the system refused stays without a handle, and then every call below
    // returns at once.
    void Create();
    // Releases the semaphore; no thread may be waiting on it.
    void Destroy();
    // Blocks until a signal is available and consumes it; no time-out.
    void WaitForSignal();
    // Adds one signal, waking one waiter if any.
    void Signal();
    // Destroys and recreates the semaphore with count 0: stored signals are
    // lost. No thread may be waiting on it.
    void Reset();

private:
    sem_t m_Semaphore;
    bool m_HasHandle = false;
};
