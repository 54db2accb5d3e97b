#pragma once
// The display link: the screen refreshes at 60 Hz and the clock calls its
// target on every interval-th refresh (interval 1: every refresh), unless
// paused. A paused clock counts no refreshes toward the interval.
//
// Two refresh sources:
// - virtual (headless): a 60 Hz timer on the run loop's virtual clock (turned
//   on when the clock is added), which the loop moves to each refresh at
//   once; the refresh hook advances the engine's time source and the script
//   runtime's clock by 1/60 s, so a run is repeatable and as fast as the
//   machine;
// - steady: a 60 Hz timer on the run loop's steady clock (windowed).
//
// Threads: main thread (the run loop's).

#include <cstdint>
#include <functional>

#include "Platform/Application/RunLoop.h"

class FrameClock
{
public:
    enum Source
    {
        kVirtualRefresh,
        kSteadyClock,
    };
    static constexpr int kRefreshRate = 60;

    FrameClock(std::function<void()> target, Source source);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // At least 1; a smaller value is taken as 1.
    void SetFrameInterval(int interval);
    int FrameInterval() const { return m_Interval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    // Schedules the refreshes on the loop in the mode (the common modes by
    // default). Once only.
    void AddToRunLoop(app::RunLoop& loop, const char* mode = app::kCommonRunLoopModes);

    // Called once per refresh, before the target, with the seconds one
    // refresh takes (1/60). The headless back-end advances the clocks here.
    void SetRefreshHook(std::function<void(double seconds)> hook) { m_RefreshHook = std::move(hook); }

    // One refresh, as the source makes it: the hook, then the target when
    // this is an interval-th unpaused refresh. Answers whether it fired.
    bool Refresh();
    uint64_t Refreshes() const { return m_Refreshes; }
    uint64_t Firings() const { return m_Firings; }

private:
    std::function<void()> m_Target;
    std::function<void(double)> m_RefreshHook;
    Source m_Source;
    int m_Interval = 1;
    int m_Countdown = 0;
    bool m_Paused = false;
    uint64_t m_Refreshes = 0;
    uint64_t m_Firings = 0;
    app::RunLoop* m_Loop = nullptr;
    app::RunLoopTimer m_Timer;
};
