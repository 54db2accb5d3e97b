#include "Runtime/GameManagers/TimeManager.h"

#include <cmath>
#include <limits>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class TimeManagerTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
    }

    // One frame after the clock moved by seconds.
    void Frame(double seconds)
    {
        m_Clock->AdvanceSeconds(seconds);
        time->Update();
    }
    // Runs the fixed loop to its end; the number of steps taken.
    int FixedSteps()
    {
        int steps = 0;
        while (time->StepFixedTime())
            ++steps;
        return steps;
    }

    ScopedManualTimeSource m_Clock;
    TimeManager* time = nullptr;
};

// The layout "globalgamemanagers" stores.
struct StoredTime
{
    float fixedTimestep = 0.02F;
    float maximumTimestep = 1.0F / 3.0F;
    float timeScale = 1.0F;
    static const char* GetTypeString() { return "TimeManager"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fixedTimestep, "Fixed Timestep");
        transfer.Transfer(maximumTimestep, "Maximum Allowed Timestep");
        transfer.Transfer(timeScale, "m_TimeScale");
    }
};
}

TEST_F(TimeManagerTest, FirstFrameAfterReset_DoesNotAdvanceAndTakesOneFixedStepAtZero)
{
    time->ResetTime(true);
    Frame(0.5);
    EXPECT_EQ(0.0, time->GetCurTime());
    EXPECT_EQ(1, time->GetFrameCount());
    EXPECT_EQ(0.5, time->GetUnscaledDeltaTime());

    EXPECT_TRUE(time->StepFixedTime());
    EXPECT_EQ(0.0, time->GetFixedTime());
    EXPECT_TRUE(time->IsUsingFixedTimeStep());
    EXPECT_FLOAT_EQ(0.02F, time->GetDeltaTime()) << "the fixed clock is active";
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsUsingFixedTimeStep());
}

TEST_F(TimeManagerTest, Frames_FollowTheScaledClockWithinTheirLimits)
{
    const struct
    {
        float scale;
        double hitch;         // a long frame: capped at the maximum step, then scaled
        bool followsClock;    // exactly real time when the scale is 1 within 1e-6
    } cases[] = {
        {1.0F, 2.0, true},
        {0.9999995F, 2.0, true},
        {0.999998F, 2.0, false},
        {0.5F, 2.0, false},
        {0.0F, 2.0, false},
    };
    const double intervals[] = {0.1, 0.013, 0.25, 0.0703125, 0.2};
    for (const auto& c : cases)
    {
        StartTimeManagerAtZero(*time);
        time->SetTimeScale(c.scale);
        FixedSteps();
        const double start = GetTimeSinceStartup();
        for (double interval : intervals)
            Frame(interval);
        if (c.followsClock)
        {
            EXPECT_EQ(GetTimeSinceStartup() - start, time->GetFrameTime()) << c.scale;
        }
        else
        {
            EXPECT_NEAR(c.scale * (GetTimeSinceStartup() - start), time->GetFrameTime(), 1e-5) << c.scale;
            EXPECT_NE(GetTimeSinceStartup() - start, time->GetFrameTime()) << c.scale;
        }

        FixedSteps();
        const double before = time->GetFrameTime();
        Frame(c.hitch);
        const double advance = time->GetFrameTime() - before;
        EXPECT_NEAR((double)(1.0F / 3.0F * c.scale), advance, 1e-12) << c.scale;
        const int steps = FixedSteps();
        const int due = (int)std::floor(advance / 0.02);
        EXPECT_TRUE(steps == due || steps == due + 1) << c.scale << ": " << steps << " steps for " << advance << " s";
    }
}

TEST_F(TimeManagerTest, CaptureFrameRate_AdvancesExactlyOneFrameEvenAfterAReset)
{
    time->ResetTime(true);
    time->SetCaptureFramerate(30);
    const double step = (double)(1.0F / 30.0F);
    Frame(0.5);
    EXPECT_EQ(step, time->GetCurTime());
    Frame(3.0);
    EXPECT_EQ(2 * step, time->GetCurTime());
    Frame(0.0);
    EXPECT_EQ(3 * step, time->GetCurTime());
    EXPECT_FLOAT_EQ(1.0F / 30.0F, time->GetDeltaTime());
}

TEST_F(TimeManagerTest, SetTimeScale_AcceptsZeroToHundredAndRefusesTheRestWithTheMessage)
{
    const struct { float scale; bool accepted; } cases[] = {
        {100.0F, true}, {0.0F, true}, {100.5F, false}, {-0.1F, false}, {std::numeric_limits<float>::quiet_NaN(), false},
    };
    time->SetTimeScale(2.0F);
    for (const auto& c : cases)
    {
        const float before = time->GetTimeScale();
        LogCapture log;
        time->SetTimeScale(c.scale);
        EXPECT_EQ(c.accepted ? c.scale : before, time->GetTimeScale()) << c.scale;
        EXPECT_EQ(c.accepted ? 0u : 1u, log.Count("Time.timeScale is out of range. Needs to be between 0 and 100.")) << c.scale;
    }
}

TEST_F(TimeManagerTest, AfterASceneLoadOrAPause_TheNextFramesTakeTheNominalStep)
{
    StartTimeManagerAtZero(*time);
    time->SetTimeScale(2.0F);
    for (int i = 0; i < 5; ++i)
        Frame(0.1);

    time->DidFinishLoadingScene();
    Frame(4.0);
    EXPECT_EQ(0.0, time->GetTimeSinceSceneLoad()) << "the frame after the load does not advance";
    Frame(4.0);
    EXPECT_NEAR((double)(2.0F * 0.02F), time->GetTimeSinceSceneLoad(), 1e-12);

    time->SetPause(true);
    const double before = time->GetFrameTime();
    Frame(30.0);
    EXPECT_NEAR((double)(2.0F * 0.02F), time->GetFrameTime() - before, 1e-12);
    Frame(0.1);
    EXPECT_NEAR(0.2, time->GetFrameTime() - before - 0.04, 1e-6) << "then real time again, scaled";
    EXPECT_EQ(time->GetDeltaTime(), time->GetSmoothDeltaTime()) << "smoothing restarts after a pause";
}

TEST_F(TimeManagerTest, StoredSteps_AreClampedAndTheMaximumCoversTheFixedStep)
{
    const struct
    {
        float fixed, maximum, scale;
        float expectedFixed, expectedMaximum, expectedScale;
    } cases[] = {
        {20.0F, 0.1F, 1.0F, 10.0F, 10.0F, 1.0F},
        {0.00001F, 0.1F, 3.0F, 0.0001F, 0.1F, 3.0F},
        {0.05F, 0.01F, 1.0F, 0.05F, 0.05F, 1.0F},
        {NAN, NAN, NAN, 0.02F, 0.02F, 1.0F},
        {0.02F, 0.5F, 300.0F, 0.02F, 0.5F, 100.0F},
    };
    for (const auto& c : cases)
    {
        StoredTime stored;
        stored.fixedTimestep = c.fixed;
        stored.maximumTimestep = c.maximum;
        stored.timeScale = c.scale;
        ReadStoredLayout(stored, *time);
        EXPECT_EQ(c.expectedFixed, time->GetFixedDeltaTime()) << c.fixed;
        EXPECT_EQ(c.expectedMaximum, time->GetMaximumDeltaTime()) << c.fixed;
        EXPECT_EQ(c.expectedScale, time->GetTimeScale()) << c.fixed;
    }
}
