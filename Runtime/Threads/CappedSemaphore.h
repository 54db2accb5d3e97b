#pragma once
// A counting semaphore that stores at most maxCount signals; further signals
// are dropped. Lock-free: the system semaphore is touched only when a waiter
// really sleeps or must be woken. The job queue caps it at its worker count.

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Semaphore.h"

class CappedSemaphore
{
public:
    explicit CappedSemaphore(int64_t maxCount) : m_Count(0), m_MaxCount(maxCount) {}
    CappedSemaphore(const CappedSemaphore&) = delete;
    CappedSemaphore& operator=(const CappedSemaphore&) = delete;

    // Stores a signal (dropped at the cap) or wakes one sleeping waiter.
    void Signal();
    // Consumes a stored signal or sleeps until one comes.
    void WaitForSignal();

private:
    // Stored signals when positive, minus the sleeping waiters when negative.
    std::atomic<int32_t> m_Count;
    int64_t m_MaxCount;
    Semaphore m_Semaphore;
};
