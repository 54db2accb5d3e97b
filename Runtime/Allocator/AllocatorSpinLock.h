#pragma once

#include <atomic>
#include <sched.h>

// The lock of the allocators' ownership records: their critical sections are a
// few dozen instructions that never allocate through a label, log or re-enter,
// so a spin lock that yields after a short spin beats a system mutex on the
// engine's hottest paths. Not recursive; not for anything that may block.
class AllocatorSpinLock
{
public:
    void Lock()
    {
        int spins = 0;
        while (m_Locked.exchange(true, std::memory_order_acquire))
            while (m_Locked.load(std::memory_order_relaxed))
            {
                if (++spins < 64)
                    CpuRelax();
                else
                    sched_yield();
            }
    }
    void Unlock() { m_Locked.store(false, std::memory_order_release); }

    class AutoLock
    {
    public:
        explicit AutoLock(AllocatorSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;
    private:
        AllocatorSpinLock& m_Lock;
    };

private:
    static void CpuRelax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<bool> m_Locked{false};
};
