#pragma once
// The main thread's run loop: deferred calls, timers and input sources, each
// in one or more modes. One pass (RunOnce) runs, in this order, the deferred
// calls that were due when the pass began, the timers that are due, and the
// input sources that have something pending; a call scheduled during a pass
// waits for the next one. Time is the loop's clock: the steady clock, or a
// virtual one that only its owner moves (the headless back-end's).
//
// An exception escaping a call, a timer or a source goes to the uncaught
// exception handler (Application.h), then the process aborts.
//
// Threads: main thread; Wake may be called from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace app
{
    // The mode names. The common modes are a set: an item added to it runs in
    // each of its members (here the default mode and the tracking mode).
    extern const char* const kDefaultRunLoopMode;
    extern const char* const kTrackingRunLoopMode;
    extern const char* const kCommonRunLoopModes;

    // Seconds on the loop's clock.
    typedef double RunLoopTime;

    class RunLoop;

    // A repeating or one-shot timer; owned by the caller, who removes it (or
    // destroys it, which removes it) before the loop goes.
    class RunLoopTimer
    {
    public:
        // A non-positive interval makes a one-shot timer.
        RunLoopTimer(std::function<void()> fire, RunLoopTime interval) : m_Fire(std::move(fire)), m_Interval(interval) {}
        ~RunLoopTimer();
        RunLoopTimer(const RunLoopTimer&) = delete;
        RunLoopTimer& operator=(const RunLoopTimer&) = delete;

        RunLoopTime Interval() const { return m_Interval; }
        RunLoopTime FireDate() const { return m_FireDate; }
        // Ends its schedule on every loop it was added to.
        void Invalidate();
        bool IsValid() const { return m_Loop != nullptr; }

    private:
        friend class RunLoop;
        std::function<void()> m_Fire;
        RunLoopTime m_Interval;
        RunLoopTime m_FireDate = 0.0;
        RunLoop* m_Loop = nullptr;
    };

    class RunLoop
    {
    public:
        // The main thread's loop (made at the first ask).
        static RunLoop& Main();

        RunLoop();
        ~RunLoop();

        // The loop's clock: the steady clock by default. A virtual clock
        // starts at 0 and moves only through AdvanceVirtualTime.
        void UseVirtualClock(bool virtualClock);
        bool IsVirtualClock() const { return m_Virtual; }
        RunLoopTime Now() const;
        void AdvanceVirtualTime(RunLoopTime seconds);

        // A call made on a later pass in that mode, once `delay` seconds
        // have passed (0: the next pass).
        void PerformAfterDelay(std::function<void()> call, RunLoopTime delay, const char* mode = kDefaultRunLoopMode);
        int PendingCallCount() const;

        // The timer first fires `interval` after now (one-shot: after 0),
        // then every interval; a fire date that fell behind skips to the next
        // one due, so a late loop fires once, not once per missed interval.
        void AddTimer(RunLoopTimer& timer, const char* mode = kDefaultRunLoopMode);
        void RemoveTimer(RunLoopTimer& timer);

        // A source asked on each pass in its mode; it answers whether it
        // handled something (pending input).
        typedef std::function<bool()> InputSource;
        // Returns an id for RemoveInputSource.
        uint64_t AddInputSource(InputSource source, const char* mode = kDefaultRunLoopMode);
        void RemoveInputSource(uint64_t id);

        // One pass in the mode; answers whether anything ran.
        bool RunOnce(const char* mode = kDefaultRunLoopMode);
        // Passes until Stop: a pass that ran nothing waits (steady clock)
        // until the next timer or call is due or Wake is called; on the
        // virtual clock it moves time to the next due item instead, and
        // returns when nothing is scheduled at all.
        void Run(const char* mode = kDefaultRunLoopMode);
        void Stop();
        bool IsStopped() const { return m_Stopped; }
        // Ends a wait of Run early, from any thread.
        void Wake();

        // Handles only the input already pending in the mode: the sources
        // once each, no calls, no timers, never waits. `beforeDate` in the
        // past (the usual case) or now means "do not wait".
        bool AcceptPendingInput(const char* mode, RunLoopTime beforeDate);

        // The mode of the pass that is running, or null between passes.
        const char* CurrentMode() const { return m_CurrentMode; }

    private:
        friend class RunLoopTimer;
        struct Call;
        struct Source;
        struct TimerEntry;
        static bool InMode(const std::string& itemMode, const char* mode);
        bool RunSources(const char* mode);
        RunLoopTime NextDue(const char* mode) const;
        void Detach(RunLoopTimer& timer);

        std::vector<std::unique_ptr<Call>> m_Calls;
        std::vector<Source> m_Sources;
        std::vector<TimerEntry> m_Timers;
        std::vector<std::unique_ptr<Call>> m_DueCalls;  // scratch of a pass
        std::vector<RunLoopTimer*> m_DueTimers;         // scratch of a pass
        uint64_t m_NextId = 1;
        bool m_Virtual = false;
        RunLoopTime m_VirtualNow = 0.0;
        bool m_Stopped = false;
        const char* m_CurrentMode = nullptr;
        mutable std::mutex m_WakeMutex;
        std::condition_variable m_WakeSignal;
        bool m_Woken = false;
    };
}
