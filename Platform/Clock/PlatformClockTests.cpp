#include "Platform/Clock/PlatformClock.h"

#include <gtest/gtest.h>

TEST(PlatformClock, TimeSinceStartup_StartsAtZeroAndFollowsTheSource)
{
    ScopedManualTimeSource clock;
    clock->AdvanceSeconds(100.0);
    EXPECT_EQ(0.0, GetTimeSinceStartup()) << "the first call after a source change";
    clock->AdvanceSeconds(0.25);
    EXPECT_EQ(0.25, GetTimeSinceStartup());
    clock->AdvanceSeconds(1.0 / 1024.0);
    EXPECT_EQ(0.25 + 1.0 / 1024.0, GetTimeSinceStartup()) << "binary fractions stay exact";
    clock->AdvanceSeconds(-5.0);
    EXPECT_EQ(0.25 + 1.0 / 1024.0, GetTimeSinceStartup()) << "the clock never goes back";
}

TEST(PlatformClock, TimebaseThatCannotBeRead_GivesZeroFactorAndZeroNanoseconds)
{
    ScopedManualTimeSource clock;
    clock->SetTimebaseFails(true);
    SetTimeSource(&*clock);  // restart with the failing timebase
    clock->AdvanceTicks(1000);
    EXPECT_EQ(0.0, GetTimeSinceStartup());
    EXPECT_EQ(0u, TimeToNanoseconds(1000));
}

TEST(PlatformClock, TicksConvertThroughTheTimebase)
{
    {
        ScopedManualTimeSource clock;
        EXPECT_EQ(1000000000u, TimeToNanoseconds(1u << 20));
        const uint64_t before = GetMonotonicTicks();
        clock->AdvanceSeconds(0.5);
        EXPECT_EQ(500000000u, TimeToNanoseconds(GetMonotonicTicks() - before));
    }
    // The system clock: nanoseconds, and it moves forward.
    EXPECT_EQ(12345u, TimeToNanoseconds(12345));
    const uint64_t a = GetMonotonicTicks();
    const double first = GetTimeSinceStartup();
    while (GetMonotonicTicks() == a) {}
    EXPECT_GT(GetMonotonicTicks(), a);
    EXPECT_GE(GetTimeSinceStartup(), first);
}
