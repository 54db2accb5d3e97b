#pragma once
// The runtime's one clock: DateTime.Now and UtcNow, Environment.TickCount
// and the default seed of Random all read it. Tests and the headless driver
// replace it to make those answers reproducible.

#include <cstdint>

namespace Vu2Rid
{
    struct RuntimeClock
    {
        // 100-nanosecond ticks since 0001-01-01 00:00 UTC.
        int64_t (*utcNowTicks)();
        // Milliseconds since an arbitrary start, never going back.
        int64_t (*monotonicMilliseconds)();
    };

    // The clock stays the caller's; null restores the system clock. Set it
    // before script code runs: readers on other threads see either clock.
    void SetRuntimeClock(const RuntimeClock* clock);
    int64_t ClockUtcNowTicks();
    int64_t ClockMonotonicMilliseconds();
}
