#pragma once
// A counting semaphore starting at count 0. Any thread may signal or wait.

#include "Platform/Semaphore/PlatformSemaphore.h"

class Semaphore
{
public:
    Semaphore() { m_Semaphore.Create(); }
    ~Semaphore() { m_Semaphore.Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until a signal is available; no time-out.
    void WaitForSignal() { m_Semaphore.WaitForSignal(); }
    // Wakes one waiter or stores one signal.
    void Signal() { m_Semaphore.Signal(); }
    // Drops every stored signal. No thread may be waiting.
    void Reset() { m_Semaphore.Reset(); }

private:
    PlatformSemaphore m_Semaphore;
};
