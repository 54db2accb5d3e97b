#include "Runtime/Export/WWW.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Export/WWWTestSupport.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"

namespace
{
std::vector<std::string> gEvents;
void OnDone(Object* object, void* userData) { gEvents.push_back("done " + *static_cast<std::string*>(userData)); }
void OnCleanup(void* userData) { gEvents.push_back("cleanup " + *static_cast<std::string*>(userData)); }

class WWWCallWhenDone : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        gEvents.clear();
        time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
        StartTimeManagerAtZero(*time);
        calls = MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
        target = MakeManager<PlayerSettings>();
    }
    void TearDown() override
    {
        DestroyManagersInContext();
        if (target != nullptr)
            DestroySingleObject(target);
        ManagerContextTest::TearDown();
    }
    void NextFrame() { RunFramesUntil(*time, *m_Clock, time->GetFrameTime() + 0.25); }

    ScopedManualTimeSource m_Clock;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    PlayerSettings* target = nullptr;
};
}

TEST(WWWEta, UsesAtLeastATenthOfASecond_InfiniteWithoutBytes_NeverNegative)
{
    ScopedManualTimeSource clock;
    EXPECT_DOUBLE_EQ(0.9, CalculateEta(100.0, 1000.0, 0.0));     // 100 bytes in "0.1 s"
    EXPECT_TRUE(std::isinf(CalculateEta(0.0, 1000.0, 0.0)));
    EXPECT_EQ(0.0, CalculateEta(2000.0, 1000.0, 0.0));
    clock->AdvanceSeconds(2.0);
    EXPECT_DOUBLE_EQ(18.0, CalculateEta(100.0, 1000.0, 0.0));   // 900 bytes at 50 bytes/s
    EXPECT_DOUBLE_EQ(0.9, CalculateEta(100.0, 1000.0, 1.95));   // started 0.05 s ago
}

TEST_F(WWWCallWhenDone, CallsOnceWhenDone_ThenCleansUpAndReleasesItsReference)
{
    int destroyed = 0;
    StubWWW* www = new StubWWW(destroyed);
    std::string name = "a";
    www->CallWhenDone(&OnDone, target, &name, &OnCleanup);
    www->Release();
    EXPECT_EQ(0, destroyed) << "the waiting call holds a reference";
    NextFrame();
    calls->Update(DelayedCallManager::kRunInFrame);
    EXPECT_TRUE(gEvents.empty());
    www->done = true;
    NextFrame();
    calls->Update(DelayedCallManager::kRunInFrame);
    EXPECT_EQ((std::vector<std::string>{"done a", "cleanup a"}), gEvents);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(WWWCallWhenDone, CancelledCall_OnlyCleansUp)
{
    int destroyed = 0;
    StubWWW* www = new StubWWW(destroyed);
    std::string name = "b";
    www->CallWhenDone(&OnDone, target, &name, &OnCleanup);
    www->done = true;
    calls->CancelCallDelayed(PPtr<Object>(target), &WWW::DelayedCallCallback, nullptr, nullptr);
    EXPECT_EQ(std::vector<std::string>{"cleanup b"}, gEvents);
    www->Release();
    EXPECT_EQ(1, destroyed);
}

TEST(WWWError, SetErrorIsRead_EmptyMeansNone)
{
    int destroyed = 0;
    StubWWW* www = new StubWWW(destroyed);
    EXPECT_EQ("", www->GetError());
    www->SetError("failed");
    EXPECT_EQ("failed", www->GetError());
    EXPECT_EQ("failed", www->GetCachedErrorString());
    www->Release();
}
