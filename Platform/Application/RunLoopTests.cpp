#include "Platform/Application/RunLoop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
class RunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override { loop.UseVirtualClock(true); }
    app::RunLoop loop;
    std::vector<std::string> calls;
};

TEST_F(RunLoopTest, DeferredCall_RunsOnTheNextPass_NotTheOneThatScheduledIt)
{
    loop.PerformAfterDelay([&] {
        calls.push_back("first");
        loop.PerformAfterDelay([&] { calls.push_back("second"); }, 0);
    }, 0);
    EXPECT_TRUE(calls.empty());
    loop.RunOnce();
    EXPECT_EQ(std::vector<std::string>{ "first" }, calls);
    loop.RunOnce();
    EXPECT_EQ((std::vector<std::string>{ "first", "second" }), calls);
    EXPECT_FALSE(loop.RunOnce());
}

TEST_F(RunLoopTest, Modes_CommonItemsRunInDefaultAndTracking_OthersOnlyInTheirOwn)
{
    loop.PerformAfterDelay([&] { calls.push_back("common"); }, 0, app::kCommonRunLoopModes);
    loop.PerformAfterDelay([&] { calls.push_back("default"); }, 0, app::kDefaultRunLoopMode);
    loop.RunOnce(app::kTrackingRunLoopMode);
    EXPECT_EQ(std::vector<std::string>{ "common" }, calls);
    loop.RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ((std::vector<std::string>{ "common", "default" }), calls);
}

TEST_F(RunLoopTest, Timer_FiresEveryInterval_LateLoopFiresOnce_InvalidateStops)
{
    int fired = 0;
    app::RunLoopTimer timer([&] { ++fired; }, 0.5);
    loop.AddTimer(timer);
    loop.RunOnce();
    EXPECT_EQ(0, fired);
    loop.AdvanceVirtualTime(0.5);
    loop.RunOnce();
    EXPECT_EQ(1, fired);
    loop.AdvanceVirtualTime(2.25);  // four intervals late
    loop.RunOnce();
    loop.RunOnce();
    EXPECT_EQ(2, fired);
    EXPECT_DOUBLE_EQ(3.0, timer.FireDate());
    timer.Invalidate();
    loop.AdvanceVirtualTime(5);
    loop.RunOnce();
    EXPECT_EQ(2, fired);
}

TEST_F(RunLoopTest, Run_OnAVirtualClock_JumpsToEachDueItem_UntilStopped)
{
    int fired = 0;
    app::RunLoopTimer timer([&] {
        if (++fired == 3)
            loop.Stop();
    }, 1.0 / 60);
    loop.AddTimer(timer);
    loop.Run();
    EXPECT_EQ(3, fired);
    EXPECT_NEAR(3.0 / 60, loop.Now(), 1e-9);
    // Nothing scheduled at all: Run returns instead of waiting forever.
    timer.Invalidate();
    loop.Run();
}

TEST_F(RunLoopTest, AcceptPendingInput_RunsOnlyTheSources_NeverCallsOrTimers)
{
    int pending = 2;
    loop.AddInputSource([&] {
        if (pending == 0)
            return false;
        calls.push_back("input");
        --pending;
        return true;
    });
    loop.PerformAfterDelay([&] { calls.push_back("call"); }, 0);
    EXPECT_TRUE(loop.AcceptPendingInput(app::kDefaultRunLoopMode, loop.Now() - 1));
    EXPECT_EQ(std::vector<std::string>{ "input" }, calls);
    EXPECT_EQ(1, loop.PendingCallCount());
    loop.RunOnce();
    EXPECT_EQ((std::vector<std::string>{ "input", "call", "input" }), calls);
}
}
