#include "Runtime/Threads/EventCount.h"

#include <chrono>

#include "Platform/Semaphore/PlatformWaitOnAddress.h"

namespace
{
    std::atomic<uint64_t> s_TimedOutWaits{ 0 };
    std::atomic<EventCount::SleepFunction> s_Sleep{ nullptr };

    bool Sleep(const std::atomic<uint32_t>& epoch, uint32_t ticket, int64_t timeoutNs)
    {
        EventCount::SleepFunction sleep = s_Sleep.load(std::memory_order_relaxed);
        if (sleep != nullptr)
            return sleep(epoch, ticket, timeoutNs);
        return PlatformWaitOnAddress(epoch, ticket, timeoutNs);
    }
}

EventCount::Ticket EventCount::PrepareWait()
{
    // Sequentially consistent, like the producer's read in Notify: either the
    // producer sees this waiter, or this waiter's test of its condition sees
    // the producer's change.
    m_Waiters.fetch_add(1, std::memory_order_seq_cst);
    return m_Epoch.load(std::memory_order_seq_cst);
}

void EventCount::EndWait()
{
    m_Waiters.fetch_sub(1, std::memory_order_release);
}

void EventCount::Wait(Ticket ticket)
{
    while (!HasNotifiedSince(ticket))
        Sleep(m_Epoch, ticket, kPlatformWaitForever);
}

bool EventCount::WaitFor(Ticket ticket, uint64_t timeoutNs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(timeoutNs);
    while (!HasNotifiedSince(ticket))
    {
        const int64_t remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0 || !Sleep(m_Epoch, ticket, remaining))
        {
            if (HasNotifiedSince(ticket))
                return true;
            s_TimedOutWaits.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
    }
    return true;
}

void EventCount::Notify(unsigned count)
{
    // A read-modify-write rather than a plain read: it orders the caller's
    // change (a queue push, a store under a mutex) before the waiter count is
    // read, which a plain sequentially consistent load after a release store
    // would not.
    if (count == 0 || m_Waiters.fetch_add(0, std::memory_order_seq_cst) == 0)
        return;
    m_Epoch.fetch_add(1, std::memory_order_seq_cst);
    WakeSleepers((int)count);
}

void EventCount::NotifyAll()
{
    if (m_Waiters.fetch_add(0, std::memory_order_seq_cst) == 0)
        return;
    m_Epoch.fetch_add(1, std::memory_order_seq_cst);
    WakeSleepers(-1);
}

void EventCount::WakeSleepers(int count)
{
    PlatformWakeByAddress(m_Epoch, count);
}

uint64_t EventCount::GetTimedOutWaitCount()
{
    return s_TimedOutWaits.load(std::memory_order_relaxed);
}

void EventCount::SetSleepFunction(SleepFunction function)
{
    s_Sleep.store(function, std::memory_order_relaxed);
}
