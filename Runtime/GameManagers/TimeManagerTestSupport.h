#pragma once
// Shared by the tests and benchmarks that drive the time manager through a
// manual clock (Platform/Clock): a start at time 0 and frames that reach a
// chosen time.

#include <cmath>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/TimeManager.h"

// Restarts the clocks and runs the two frames after a reset (the one that does
// not advance and the nominal step) at time scale 0: game time is then 0 and
// follows the clock exactly from here, in binary fractions of a second.
inline void StartTimeManagerAtZero(TimeManager& time)
{
    const float scale = time.GetTimeScale();
    time.ResetTime(true);
    time.SetTimeScale(0.0F);
    time.Update();
    time.Update();
    time.SetTimeScale(scale);
}

// Runs frames of at most a quarter second, at time scale 1, until the frame
// time is at least seconds. Every frame is at least 2^-16 s long (shorter ones
// would take the minimum step of 1e-5 s, which is no binary fraction), so the
// last one may overshoot by that much.
inline void RunFramesUntil(TimeManager& time, ManualTimeSource& clock, double seconds)
{
    uint32_t numerator = 0, denominator = 1;
    clock.GetTimebase(numerator, denominator);
    const double ticksPerSecond = 1e9 * (double)denominator / (double)numerator;
    while (time.GetFrameTime() < seconds)
    {
        const double step = std::fmax(std::fmin(seconds - time.GetFrameTime(), 0.25), 1.0 / 65536.0);
        clock.AdvanceTicks((uint64_t)std::ceil(step * ticksPerSecond));
        time.Update();
    }
}
