#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
typedef DelayedCallManager DCM;

// What the calls of a test did, in order.
std::vector<std::string> gEvents;

// The user data of a test call: its name and what it does when it runs.
struct Probe
{
    std::string name;
    std::function<void(Object*)> action;
};

void RecordCall(Object* object, void* userData)
{
    Probe* probe = static_cast<Probe*>(userData);
    gEvents.push_back(probe->name);
    if (probe->action)
        probe->action(object);
}

void RecordCleanup(void* userData)
{
    gEvents.push_back("cleanup " + static_cast<Probe*>(userData)->name);
}

class DelayedCallTest : public ManagerContextTest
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
        m_TargetID = target->GetInstanceID();
    }
    void TearDown() override
    {
        DestroyManagersInContext();
        if (Object* object = Object::IDToPointer(m_TargetID))
            DestroySingleObject(object);
        gEvents.clear();
    }

    Probe* Make(const std::string& name, std::function<void(Object*)> action = nullptr)
    {
        probes.push_back(std::make_unique<Probe>(Probe{name, action}));
        return probes.back().get();
    }
    void Queue(Probe* probe, float delay, int mode = DCM::kRunInFrame, float repeatRate = 0.0F)
    {
        calls->CallDelayed(&RecordCall, PPtr<Object>(target), delay, probe, repeatRate, &RecordCleanup, mode);
    }
    // Frames of the time manager on the manual clock until the frame time is at least seconds.
    void AtFrame(double seconds) { RunFramesUntil(*time, *m_Clock, seconds); }
    // One more frame, a quarter second later.
    void NextFrame() { AtFrame(time->GetFrameTime() + 0.25); }

    ScopedManualTimeSource m_Clock;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    PlayerSettings* target = nullptr;
    std::vector<std::unique_ptr<Probe> > probes;
    int m_TargetID = 0;
};

typedef std::vector<std::string> Events;
}

TEST_F(DelayedCallTest, DueCallsRunInDueThenQueueingOrderAndOnlyInSelectedSlots)
{
    Queue(Make("late"), 2.0F);
    Queue(Make("first"), 1.0F);
    Queue(Make("second"), 1.0F);
    Queue(Make("end of frame"), 0.5F, DCM::kRunAtEndOfFrame);
    AtFrame(1.5);

    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"first", "cleanup first", "second", "cleanup second"}), gEvents);
    EXPECT_EQ(2u, calls->GetQueuedCallCount()) << "the unselected call stays queued";

    gEvents.clear();
    calls->Update(DCM::kRunAtEndOfFrame);
    EXPECT_EQ((Events{"end of frame", "cleanup end of frame"}), gEvents);
}

TEST_F(DelayedCallTest, TimeBase_FollowsTheModesTimeKinds)
{
    const struct { int mode; bool insideFixedStep; bool fromFixedTime; } cases[] = {
        {DCM::kRunInFixedStep, false, true},
        {DCM::kRunInFrame, false, false},
        {DCM::kRunInFixedStep | DCM::kRunInFrame, false, true},
        {DCM::kRunAtEndOfFrame, false, false},   // neither: the current time, here the frame time
        {DCM::kRunAtEndOfFrame, true, true},     // inside a fixed step the current time is the fixed time
    };
    for (const auto& c : cases)
    {
        // The fixed clock stops near 1 s while the frames go on to 1.5 s.
        gEvents.clear();
        StartTimeManagerAtZero(*time);
        AtFrame(1.0);
        while (time->StepFixedTime()) {}
        AtFrame(1.5);
        if (c.insideFixedStep)
        {
            ASSERT_TRUE(time->StepFixedTime());
        }
        const double due = (c.fromFixedTime ? time->GetFixedTime() : time->GetFrameTime()) + 1.0;
        ASSERT_LT(time->GetFixedTime() + 0.25, time->GetFrameTime());
        calls->CallDelayed(&RecordCall, PPtr<Object>(target), 1.0F, Make("call"), 0.0F, nullptr, c.mode);
        while (time->StepFixedTime()) {}
        AtFrame(due - 0.001);
        calls->Update(0xFF);
        EXPECT_TRUE(gEvents.empty()) << c.mode;
        AtFrame(due);
        calls->Update(0xFF);
        EXPECT_EQ(Events{"call"}, gEvents) << c.mode;
    }
}

TEST_F(DelayedCallTest, NonFiniteDelayOrRepeatRate_IsRefusedWithItsCleanup)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float delay; float repeatRate; const char* text; } cases[] = {
        {nan, 0.0F, "delay nan, repeat rate 0"},
        {inf, 0.0F, "delay inf, repeat rate 0"},
        {-inf, 0.0F, "delay -inf, repeat rate 0"},
        {1.0F, nan, "delay 1, repeat rate nan"},
        {1.0F, inf, "delay 1, repeat rate inf"},
        {0.0F, -inf, "delay 0, repeat rate -inf"},
    };
    AtFrame(10.0);
    for (const auto& c : cases)
    {
        gEvents.clear();
        LogCapture log;
        Queue(Make("refused"), c.delay, DCM::kRunInFrame, c.repeatRate);
        EXPECT_EQ(Events{"cleanup refused"}, gEvents) << c.text;
        EXPECT_EQ(0u, calls->GetQueuedCallCount()) << c.text;
        EXPECT_EQ(1u, log.Count(std::string("A delayed call needs a finite delay and repeat rate (") + c.text +
                                "); it is not queued."))
            << log.Text();
    }
    // Finite calls around them keep their order.
    gEvents.clear();
    Queue(Make("later"), 2.0F);
    Queue(Make("sooner"), 1.0F);
    AtFrame(13.0);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"sooner", "cleanup sooner", "later", "cleanup later"}), gEvents);
}

TEST_F(DelayedCallTest, CallsQueuedDuringAnUpdateWaitForALaterOne)
{
    Probe* inner = Make("inner");
    Queue(Make("outer", [&](Object*) { Queue(inner, -1.0F); }), -1.0F);

    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"outer", "cleanup outer"}), gEvents);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"outer", "cleanup outer", "inner", "cleanup inner"}), gEvents);
}

TEST_F(DelayedCallTest, WaitForNextFrame_HoldsTheCallUntilTheFrameCountMovesOn)
{
    AtFrame(5.0);
    Queue(Make("next frame"), 0.0F, DCM::kRunInFrame | DCM::kWaitForNextFrame);
    calls->Update(DCM::kRunInFrame);
    calls->Update(DCM::kRunInFrame);
    EXPECT_TRUE(gEvents.empty()) << "due, but the frame count has not moved on";
    NextFrame();
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"next frame", "cleanup next frame"}), gEvents);
}

TEST_F(DelayedCallTest, CallOfAGoneObject_IsDroppedWithOnlyItsCleanup)
{
    Queue(Make("orphan"), 0.0F);
    DestroySingleObject(target);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ(Events{"cleanup orphan"}, gEvents);
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedCallTest, DestroyObjectDelayed_DestroysOnceDueOrWhenTheQueueIsCleared)
{
    const int id = m_TargetID;
    DestroyObjectDelayed(target, 2.0F);
    DestroyObjectDelayed(nullptr, 0.0F);
    AtFrame(1.9);
    calls->Update(DCM::kRunInFrame);
    EXPECT_NE(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(1u, calls->GetQueuedCallCount()) << "the call without object was dropped";
    AtFrame(2.1);
    while (time->StepFixedTime())
        calls->Update(DCM::kRunInFixedStep);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));

    PlayerSettings* other = MakeManager<PlayerSettings>();
    const int otherID = other->GetInstanceID();
    DestroyObjectDelayed(other, 2.0F);
    calls->ClearAll();
    EXPECT_EQ(nullptr, Object::IDToPointer(otherID));
}

TEST_F(DelayedCallTest, RepeatingCallThatCancelsItself_RunsOnceAndCleansUpOnce)
{
    Probe* self = Make("self", [&](Object* object) {
        calls->CancelCallDelayed(PPtr<Object>(object), &RecordCall, nullptr, nullptr);
    });
    Queue(self, 0.0F, DCM::kRunInFrame, 1.0F);
    for (int frame = 0; frame < 3; ++frame)
    {
        AtFrame(frame);
        calls->Update(DCM::kRunInFrame);
    }
    EXPECT_EQ((Events{"self", "cleanup self"}), gEvents);
}

TEST_F(DelayedCallTest, CancellingTheNextEntryFromACallback_SkipsNoOtherEntry)
{
    PlayerSettings* other = MakeManager<PlayerSettings>();
    calls->CallDelayed(&RecordCall, PPtr<Object>(target), 0.0F,
                       Make("a", [&](Object*) { calls->CancelCallDelayed(PPtr<Object>(other), &RecordCall, nullptr, nullptr); }),
                       0.0F, nullptr, DCM::kRunInFrame);
    calls->CallDelayed(&RecordCall, PPtr<Object>(other), 0.0F, Make("b"), 0.0F, &RecordCleanup, DCM::kRunInFrame);
    Queue(Make("c"), 0.0F);
    Queue(Make("d"), 0.0F);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"a", "cleanup b", "c", "cleanup c", "d", "cleanup d"}), gEvents);
    DestroySingleObject(other);
}

TEST_F(DelayedCallTest, RepeatingCalls_CatchUpButAreCappedPerUpdate)
{
    // A repeating call whose copy sorts behind the remembered successor is
    // visited again in the same run: a catch-up over several intervals.
    Probe* ticker = Make("tick");
    Queue(ticker, 0.0F, DCM::kRunInFrame, 1.0F);
    Queue(Make("other slot"), 0.5F, DCM::kRunAtEndOfFrame);
    Queue(Make("other slot"), 1.5F, DCM::kRunAtEndOfFrame);
    AtFrame(2.5);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((Events{"tick", "tick", "tick"}), gEvents) << "due at 0, 1 and 2";

    // Two calls with a tiny rate leapfrog each other: without a cap one
    // Update would run each of them about 10^9 times.
    calls->ClearAll();
    gEvents.clear();
    int runsA = 0, runsB = 0;
    auto countA = [](Object*, void* counter) { ++*static_cast<int*>(counter); };
    calls->CallDelayed(countA, PPtr<Object>(target), 0.0F, &runsA, 1e-9F, nullptr, DCM::kRunInFrame);
    calls->CallDelayed(countA, PPtr<Object>(target), 0.0F, &runsB, 1e-9F, nullptr, DCM::kRunInFrame);
    AtFrame(3.0);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ((int)DCM::kMaxRepeatsPerUpdate, runsA);
    EXPECT_EQ((int)DCM::kMaxRepeatsPerUpdate, runsB);
    calls->Update(DCM::kRunInFrame);
    EXPECT_EQ(2 * (int)DCM::kMaxRepeatsPerUpdate, runsA) << "the catch-up goes on in the next Update";
    EXPECT_EQ(2u, calls->GetQueuedCallCount());

    // A polling call (repeat rate -1) stays due and runs once per Update.
    calls->ClearAll();
    int polls = 0;
    calls->CallDelayed(countA, PPtr<Object>(target), 0.0F, &polls, -1.0F, nullptr, DCM::kRunInFrame | DCM::kWaitForNextFrame);
    for (int frame = 3; frame < 6; ++frame)
    {
        NextFrame();
        calls->Update(DCM::kRunInFrame);
    }
    EXPECT_EQ(3, polls);
}

TEST_F(DelayedCallTest, CancelAndQuery_MatchObjectCallbackAndCompareFunction)
{
    Probe* keep = Make("keep");
    Probe* drop = Make("drop");
    auto isDrop = [](void* userData, void* compareData) { return userData == compareData; };
    auto otherCallback = [](Object*, void*) {};
    Queue(keep, 5.0F);
    Queue(drop, 5.0F);
    calls->CallDelayed(otherCallback, PPtr<Object>(target), 5.0F, nullptr, 0.0F, nullptr, DCM::kRunInFrame);

    EXPECT_TRUE(calls->HasDelayedCall(PPtr<Object>(target), &RecordCall, isDrop, drop));
    calls->CancelCallDelayed(PPtr<Object>(target), &RecordCall, isDrop, drop);
    EXPECT_EQ(Events{"cleanup drop"}, gEvents);
    EXPECT_FALSE(calls->HasDelayedCall(PPtr<Object>(target), &RecordCall, isDrop, drop));
    EXPECT_TRUE(calls->HasDelayedCall(PPtr<Object>(target), &RecordCall, nullptr, nullptr));
    EXPECT_FALSE(calls->HasDelayedCall(PPtr<Object>(0), &RecordCall, nullptr, nullptr));

    calls->CancelCallDelayed2(PPtr<Object>(target), otherCallback, &RecordCall);
    EXPECT_EQ((Events{"cleanup drop", "cleanup keep"}), gEvents);
    EXPECT_EQ(0u, calls->GetQueuedCallCount());
}

TEST_F(DelayedCallTest, ClearAll_MakesRunOnClearCallsOfLiveObjectsAndEveryCleanupOnce)
{
    PlayerSettings* gone = MakeManager<PlayerSettings>();
    Probe* late = Make("queued while clearing");
    Queue(Make("plain"), 5.0F);
    Queue(Make("on clear", [&](Object*) { Queue(late, 1.0F); }), 5.0F, DCM::kRunInFrame | DCM::kRunOnClear);
    calls->CallDelayed(&RecordCall, PPtr<Object>(gone), 5.0F, Make("gone"), 0.0F, &RecordCleanup,
                       DCM::kRunInFrame | DCM::kRunOnClear);
    DestroySingleObject(gone);

    calls->ClearAll();
    EXPECT_EQ((Events{"cleanup plain", "on clear", "cleanup on clear", "cleanup gone"}), gEvents);
    EXPECT_EQ(1u, calls->GetQueuedCallCount()) << "a call queued by a clear call stays queued";

    gEvents.clear();
    DestroySingleObject(calls);
    EXPECT_EQ(Events{"cleanup queued while clearing"}, gEvents) << "deleting the manager clears it";
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

TEST_F(DelayedCallTest, EveryWayOutOfTheQueue_KeepsTheOtherCallsOfItsModesRunnable)
{
    // Updates skip the walk when no queued call has a mode of their mask: each
    // way a call leaves the queue must leave the calls still queued in that mode
    // selectable, a call sharing only one mode bit included.
    const int kMode = DCM::kRunAtEndOfFrame | DCM::kRunInFixedStep;
    struct Case
    {
        const char* way;
        std::function<void(PlayerSettings* owner)> remove;
    };
    const Case cases[] = {
        {"ran", [this](PlayerSettings*) { calls->Update(DCM::kRunInFixedStep); }},
        {"dropped with its object",
         [this](PlayerSettings* owner) {
             DestroySingleObject(owner);
             calls->Update(DCM::kRunInFixedStep);
         }},
        {"cancelled",
         [this](PlayerSettings* owner) { calls->CancelCallDelayed(PPtr<Object>(owner), &RecordCall, nullptr, nullptr); }},
        {"cancelled with either callback",
         [this](PlayerSettings* owner) { calls->CancelCallDelayed2(PPtr<Object>(owner), &RecordCall, nullptr); }},
        {"cleared", [this](PlayerSettings*) { calls->ClearAll(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.way);
        gEvents.clear();
        PlayerSettings* owner = MakeManager<PlayerSettings>();
        const int ownerID = owner->GetInstanceID();
        calls->CallDelayed(&RecordCall, PPtr<Object>(owner), -1.0F, Make("leaving"), 0.0F, nullptr, kMode);
        Probe* stays = Make("stays");
        const double due = time->GetCurTime() + 0.5;
        if (std::string(c.way) == "cleared")
            Queue(Make("clearing", [&](Object*) { Queue(stays, 0.5F, DCM::kRunAtEndOfFrame); }), 0.5F,
                  DCM::kRunInFrame | DCM::kRunOnClear);
        else
            Queue(stays, 0.5F, DCM::kRunAtEndOfFrame);

        c.remove(owner);
        gEvents.clear();
        AtFrame(due + 0.25);
        calls->Update(DCM::kRunAtEndOfFrame);
        EXPECT_EQ((Events{"stays", "cleanup stays"}), gEvents);
        EXPECT_EQ(0u, calls->GetQueuedCallCount());
        if (Object* left = Object::IDToPointer(ownerID))
            DestroySingleObject(left);
    }
}

namespace
{
// A delayed-call manager that reports when its destructor has run.
std::atomic<bool> gWatchedManagerDeleted{false};
class WatchedDelayedCallManager : public DelayedCallManager
{
public:
    WatchedDelayedCallManager() : DelayedCallManager(kMemManager, kCreateObjectDefault) {}
    ~WatchedDelayedCallManager() override { gWatchedManagerDeleted = true; }
};
}

TEST_F(DelayedCallTest, ManagerDeletedInABatch_ItsDelayedDestroysWaitForTheNextBatch)
{
    // Deleting the manager clears its queue, which destroys game objects, each
    // in a batch of its own: none may publish the manager's batch before the
    // manager's own clean-up has finished.
    for (bool threaded : {false, true})
    {
        if (threaded)
            InitializeBatchDelete();
        gWatchedManagerDeleted = false;
        WatchedDelayedCallManager* manager = ZUVEV_NEW_ALIGNED(WatchedDelayedCallManager, kMemManager, 16)();
        Object::AllocateAndAssignInstanceID(manager);
        std::vector<int> doomed;
        for (int i = 0; i < 20; ++i)
        {
            Object* gameObject = Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault);
            doomed.push_back(gameObject->GetInstanceID());
            manager->CallDelayed(&DelayedDestroyCallback, PPtr<Object>(gameObject), 5.0F, nullptr, 0.0F, nullptr,
                                 DCM::kRunInFrame | DCM::kRunOnClear);
        }
        // The last clear call gives a published batch time to reach the delete thread.
        bool deletedWhileClearing = false;
        Probe* watch = Make("watch", [&](Object*) {
            for (int wait = 0; wait < 100 && !gWatchedManagerDeleted; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            deletedWhileClearing = gWatchedManagerDeleted;
        });
        manager->CallDelayed(&RecordCall, PPtr<Object>(target), 10.0F, watch, 0.0F, nullptr,
                             DCM::kRunInFrame | DCM::kRunOnClear);

        const int managerID = manager->GetInstanceID();
        BatchDeleteObjectInternal(&managerID, 1);
        CleanupBatchDelete();
        EXPECT_FALSE(deletedWhileClearing) << threaded;
        EXPECT_TRUE(gWatchedManagerDeleted) << threaded;
        for (int id : doomed)
            EXPECT_EQ(nullptr, Object::IDToPointer(id)) << threaded;
    }
}
