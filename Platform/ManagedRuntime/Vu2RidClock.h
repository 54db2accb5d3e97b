#pragma once
// The runtime's one clock: DateTime.Now and UtcNow, Environment.TickCount
// and the default seed of Random all read it. Tests and the headless driver
// replace it to make those answers reproducible; the driver's also gives
// the default seeds from a sequence of its own, so that they depend on its
// seed alone, not on when each generator is made.

#include <cstdint>

namespace Vu2Rid
{
    struct RuntimeClock
    {
        // 100-nanosecond ticks since 0001-01-01 00:00 UTC.
        int64_t (*utcNowTicks)();
        // Milliseconds since an arbitrary start, never going back.
        int64_t (*monotonicMilliseconds)();
        // The seed of each Random made without one; null: the tick count.
        // Called on the thread that makes the generator.
        int32_t (*defaultRandomSeed)() = nullptr;
    };

    // The clock stays the caller's; null restores the system clock. Set it
    // before script code runs: readers on other threads see either clock.
    void SetRuntimeClock(const RuntimeClock* clock);
    int64_t ClockUtcNowTicks();
    int64_t ClockMonotonicMilliseconds();
    // The clock's default Random seed; false when it names no source.
    bool ClockDefaultRandomSeed(int32_t& seed);
}
