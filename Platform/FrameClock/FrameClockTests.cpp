#include "Platform/FrameClock/FrameClock.h"

#include <gtest/gtest.h>

namespace
{
TEST(FrameClock, FiresEveryIntervalthRefresh_PausedRefreshesDoNotCount)
{
    struct Case
    {
        int interval;
        int refreshes;
        uint64_t firings;
    };
    for (const Case& c : { Case{ 1, 5, 5 }, Case{ 2, 120, 60 }, Case{ 3, 10, 3 }, Case{ 0, 4, 4 }, Case{ -2, 4, 4 } })
    {
        int fired = 0;
        FrameClock clock([&] { ++fired; }, FrameClock::kVirtualRefresh);
        clock.SetFrameInterval(c.interval);
        for (int i = 0; i < c.refreshes; ++i)
            clock.Refresh();
        EXPECT_EQ(c.firings, uint64_t(fired)) << "interval " << c.interval;
    }
    int fired = 0;
    FrameClock clock([&] { ++fired; }, FrameClock::kVirtualRefresh);
    clock.SetFrameInterval(2);
    clock.Refresh();
    clock.SetPaused(true);
    clock.Refresh();
    clock.Refresh();
    clock.SetPaused(false);
    EXPECT_EQ(0, fired);
    EXPECT_TRUE(clock.Refresh());
}

TEST(FrameClock, VirtualRefreshes_OnTheRunLoop_AdvanceTheHookBy1_60Each)
{
    app::RunLoop loop;
    double advanced = 0;
    int fired = 0;
    FrameClock clock([&] {
        if (++fired == 30)
            loop.Stop();
    }, FrameClock::kVirtualRefresh);
    clock.SetRefreshHook([&](double seconds) { advanced += seconds; });
    clock.SetFrameInterval(2);
    clock.AddToRunLoop(loop);
    EXPECT_TRUE(loop.IsVirtualClock());
    loop.Run(app::kDefaultRunLoopMode);
    EXPECT_EQ(60u, clock.Refreshes());
    EXPECT_NEAR(1.0, advanced, 1e-9);
    EXPECT_NEAR(1.0, loop.Now(), 1e-9);
}
}
