#include "EngineScriptingAPI/Time.h"

#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::OverTheEngine;

namespace
{
    class ScriptTime : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
            StartTimeManagerAtZero(*time);
        }

        ScopedManualTimeSource clock;
        TimeManager* time = nullptr;
    };

    const char kOutOfRange[] = "Time.timeScale is out of range. Needs to be between 0 and 100.";
}

TEST_F(ScriptTime, TimeScale_AcceptsZeroToAHundred_AndRefusesTheRestWithTheLoggedError)
{
    Time::set_timeScale(100.0F);
    EXPECT_EQ(100.0F, Time::get_timeScale());
    for (float refused : {100.5F, -0.1F})
    {
        LogCapture log;
        Time::set_timeScale(refused);
        EXPECT_EQ(100.0F, Time::get_timeScale()) << refused;
        EXPECT_EQ(1u, log.Count(kOutOfRange)) << refused;
    }
    LogCapture log;
    Time::set_timeScale(0.0F);
    EXPECT_EQ(0.0F, Time::get_timeScale());
    EXPECT_EQ(0u, log.Count(kOutOfRange));
}

TEST_F(ScriptTime, RealtimeSinceStartup_AdvancesAtTimeScaleZero_WhileGameTimeStands)
{
    RunFramesUntil(*time, *clock, 0.5);
    Time::set_timeScale(0.0F);
    const float gameTime = Time::get_time();
    const float realtime = Time::get_realtimeSinceStartup();
    clock->AdvanceSeconds(0.25);
    time->Update();
    EXPECT_EQ(gameTime, Time::get_time());
    EXPECT_EQ(0.0F, Time::get_deltaTime());
    EXPECT_EQ(realtime + 0.25F, Time::get_realtimeSinceStartup());
    EXPECT_EQ(0.25F, Time::get_unscaledDeltaTime());
}

TEST_F(ScriptTime, Reads_AreTheTimeManagersClocks)
{
    RunFramesUntil(*time, *clock, 1.5);
    EXPECT_EQ((float)time->GetCurTime(), Time::get_time());
    EXPECT_EQ((float)time->GetTimeSinceSceneLoad(), Time::get_timeSinceLevelLoad());
    EXPECT_EQ(time->GetDeltaTime(), Time::get_deltaTime());
    EXPECT_EQ((float)time->GetUnscaledTime(), Time::get_unscaledTime());
    EXPECT_EQ(0.02F, Time::get_fixedDeltaTime());
    EXPECT_EQ(time->GetFrameCount(), Time::get_frameCount());
}

TEST_F(ScriptTime, ShortSmoothDamp_IsTheFullFormWithoutASpeedLimit_OverThisFramesDeltaTime)
{
    RunFramesUntil(*time, *clock, 0.75);
    const float deltaTime = Time::get_deltaTime();
    ASSERT_GT(deltaTime, 0.0F);
    const float infinity = std::numeric_limits<float>::infinity();

    float velocity = 2.0F, expectedVelocity = 2.0F;
    const float expected = Mathf::SmoothDamp(0.0F, 100.0F, expectedVelocity, 0.3F, infinity, deltaTime);
    EXPECT_EQ(expected, Mathf::SmoothDamp(0.0F, 100.0F, velocity, 0.3F));
    EXPECT_EQ(expectedVelocity, velocity);

    Vector3 vectorVelocity(1.0F, 0.0F, -1.0F), expectedVectorVelocity = vectorVelocity;
    const Vector3 expectedVector =
        Vector3::SmoothDamp(Vector3(0.0F, 0.0F, 0.0F), Vector3(50.0F, -20.0F, 5.0F), expectedVectorVelocity, 0.3F, infinity, deltaTime);
    const Vector3 result = Vector3::SmoothDamp(Vector3(0.0F, 0.0F, 0.0F), Vector3(50.0F, -20.0F, 5.0F), vectorVelocity, 0.3F);
    EXPECT_TRUE(expectedVector.Equals(Vu2Rid::Box(result)));
    EXPECT_TRUE(expectedVectorVelocity.Equals(Vu2Rid::Box(vectorVelocity)));
}
