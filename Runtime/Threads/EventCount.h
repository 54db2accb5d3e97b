#pragma once
// Sleeping until a producer says something changed, without losing a wake-up
// and without a system call on either side while nobody sleeps.
//
// A waiter registers (PrepareWait), tests its condition, and sleeps only if
// the condition still fails (Wait / WaitFor with the ticket PrepareWait gave);
// any Notify after PrepareWait ends that wait, including one that came before
// the waiter fell asleep. It then unregisters (EndWait), also when it did not
// sleep. A producer makes its change visible, then calls Notify: one locked
// read when no waiter is registered, else one increment and one wake call.
//
//     EventCount::Ticket ticket = events.PrepareWait();
//     if (!HasWork())
//         events.Wait(ticket);
//     events.EndWait();
//
// Any thread may wait and notify; a ticket belongs to the thread that took it.

#include <atomic>
#include <cstdint>

class EventCount
{
public:
    typedef uint32_t Ticket;

    EventCount() = default;
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    // Registers the caller as a waiter; test the condition after this call.
    Ticket PrepareWait();
    // Unregisters, after Wait or WaitFor or instead of them.
    void EndWait();
    // Sleeps until a Notify later than the ticket.
    void Wait(Ticket ticket);
    // The same for at most timeoutNs nanoseconds of the system's monotonic
    // clock; false when the time ran out first.
    bool WaitFor(Ticket ticket, uint64_t timeoutNs);
    // True when a Notify came after the ticket was taken.
    bool HasNotifiedSince(Ticket ticket) const { return m_Epoch.load(std::memory_order_acquire) != ticket; }

    // Ends the waits of registered waiters: wakes up to `count` sleeping ones
    // (a waiter not asleep yet does not fall asleep). Nothing when none is registered.
    void Notify(unsigned count);
    void NotifyOne() { Notify(1); }
    void NotifyAll();

    // Waiters registered now; for tests and statistics.
    unsigned GetWaiterCount() const { return m_Waiters.load(std::memory_order_acquire); }

    // Waits of every event count in the process that ended because their time
    // ran out (statistics; for tests).
    static uint64_t GetTimedOutWaitCount();

    // The call that puts a waiter to sleep on the epoch word while it holds
    // the ticket, for at most timeoutNs (negative: no bound). False only when
    // the bound ran out. Replaceable in tests (null restores the system's
    // address wait); set it while no thread sleeps in an event count.
    typedef bool (*SleepFunction)(const std::atomic<uint32_t>& epoch, uint32_t ticket, int64_t timeoutNs);
    static void SetSleepFunction(SleepFunction function);

private:
    void WakeSleepers(int count);

    std::atomic<uint32_t> m_Epoch{ 0 };    // the futex word: moves on every Notify that finds a waiter
    std::atomic<uint32_t> m_Waiters{ 0 };  // registered waiters
};
