#include "Runtime/PreloadManager/PreloadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <ctime>
#include <thread>

#include "Platform/Semaphore/PlatformWaitOnAddress.h"
#include "Runtime/Threads/EventCount.h"
#include "Runtime/Threads/ThreadHelper.h"

#include "Runtime/PreloadManager/PreloadManagerTestSupport.h"

namespace
{
typedef std::vector<std::string> Entries;

Entries Starting(const std::string& prefix, const Entries& entries)
{
    Entries out;
    for (const std::string& entry : entries)
        if (entry.compare(0, prefix.size(), prefix) == 0)
            out.push_back(entry);
    return out;
}

TEST_F(PreloadManagerFixture, TheThreadPerformsByPriority_FirstAddedAmongEquals_AndIntegratesInTheOrderTaken)
{
    RecordingOperation* low = Queue("low", 0);
    RecordingOperation* high = Queue("high", 5);
    RecordingOperation* highLater = Queue("high later", 5);
    RecordingOperation* lowLater = Queue("low later", 0);
    AddAll();
    EXPECT_TRUE(m_Manager.IsLoadingOrQueued());
    EXPECT_FALSE(m_Manager.IsLoadingThreadRunning()) << "the thread starts on the first integration step";

    m_Manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ((Entries{ "perform high", "perform high later", "perform low", "perform low later" }), Starting("perform", m_Log.Entries()));
    EXPECT_EQ((Entries{ "integrate high", "integrate high later", "integrate low", "integrate low later" }),
              Starting("integrate", m_Log.Entries()));
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    for (RecordingOperation* operation : { low, high, highLater, lowLater })
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetRefCount()) << "the manager dropped its reference";
        EXPECT_EQ("ZuvevPreload", operation->m_ThreadName);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        EXPECT_GE(operation->m_StackSize, 0x100000u) << "sanitizer builds give the thread more stack";
#else
        EXPECT_GE(operation->m_StackSize, (size_t)PreloadManager::kLoadingThreadStackSize);
        EXPECT_LT(operation->m_StackSize, 0x100000u);
#endif
        EXPECT_TRUE(operation->m_AttachedWhilePerforming) << "the loading thread is attached to the managed runtime";
    }
    EXPECT_EQ(kBelowNormalPriority, m_Manager.GetThread().GetPriority()) << "the priority is restored after waiting";
    m_Manager.Stop();
    EXPECT_FALSE(m_Manager.IsLoadingThreadRunning());
    // A thread that exits attached leaves its runtime record behind, which the leak check reports.
}

// Each integration step costs 1 ms of the manual clock: a frame integrates as
// many operations as its budget has milliseconds, each step told what is left.
TEST_F(PreloadManagerFixture, UpdatePreloading_SpendsTheBudgetOfTheThreadPriority)
{
    struct Case
    {
        int priority;
        int budget;
    };
    const Case cases[] = { { 0, 2 }, { 1, 4 }, { 2, 10 }, { 3, 4 }, { 4, 50 }, { 5, 4 } };
    EXPECT_EQ(4, PreloadManager::GetBudgetMilliseconds(m_Manager.GetThread().GetPriority())) << "the default priority gives 4 ms";
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.budget, PreloadManager::GetBudgetMilliseconds(test.priority)) << test.priority;
        std::vector<RecordingOperation*> operations;
        for (int i = 0; i < 60; ++i)
        {
            operations.push_back(Queue("op"));
            operations.back()->m_SliceCostMs = 1;
            m_Manager.AddToQueue(operations.back());
        }
        WaitPerformed(operations);
        m_Manager.GetThread().SetPriority((ThreadPriority)test.priority);
        m_Manager.UpdatePreloading();

        int done = 0;
        for (RecordingOperation* operation : operations)
            done += operation->IsDone() ? 1 : 0;
        EXPECT_EQ(test.budget, done) << "priority " << test.priority;
        std::vector<int> expectedBudgets;
        for (int left = test.budget; left > 0; --left)
            expectedBudgets.push_back(left);
        std::vector<int> seen;
        for (int i = 0; i < test.budget; ++i)
            seen.push_back(operations[i]->m_Budgets.empty() ? -1 : operations[i]->m_Budgets[0]);
        EXPECT_EQ(expectedBudgets, seen) << "priority " << test.priority;
        while (m_Manager.UpdatePreloadingSingleStep(PreloadManager::kWaitingForAll, INT_MAX))
        {
        }
        EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
        ReleaseAll();
    }
}

TEST_F(PreloadManagerFixture, OneStepMayOverrunTheBudget_TheNextWaitsForTheNextFrame)
{
    RecordingOperation* slow = Queue("slow");
    slow->m_SliceCostMs = 10;
    RecordingOperation* quick = Queue("quick");
    RecordingOperation* quicker = Queue("quicker");
    AddAll();
    WaitPerformed({ slow, quick, quicker });

    m_Manager.UpdatePreloading();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_FALSE(quick->IsDone());
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(quick->IsDone());
    EXPECT_TRUE(quicker->IsDone());
}

TEST_F(PreloadManagerFixture, AnOperationHeldAtTheActivationGate_HoldsEveryOperationBehindIt)
{
    RecordingOperation* scene = Queue("scene");
    scene->m_AllowActivation = false;
    RecordingOperation* behind = Queue("behind");
    AddAll();
    WaitPerformed({ scene, behind });

    for (int frame = 0; frame < 3; ++frame)
        m_Manager.UpdatePreloading();
    EXPECT_FALSE(scene->IsDone());
    EXPECT_FALSE(behind->IsDone()) << "only the front operation is integrated";
    EXPECT_EQ(3u, scene->m_Budgets.size()) << "its time slices still run every frame";
    EXPECT_TRUE(behind->m_Budgets.empty());

    scene->SetAllowSceneActivation(true);
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(scene->IsDone());
    EXPECT_TRUE(behind->IsDone());
}

TEST_F(PreloadManagerFixture, AnUnfinishedTimeSlice_KeepsTheOperationInFront)
{
    RecordingOperation* operation = Queue("slices");
    operation->m_SliceResult = false;
    AddAll();
    WaitPerformed({ operation });
    m_Manager.UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    operation->m_SliceResult = true;
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
}

TEST_F(PreloadManagerFixture, AnOperationThatMustCompleteNextFrame_MakesTheFrameWaitForEverything)
{
    RecordingOperation* gated = Queue("gated");
    gated->m_AllowActivation = false;
    RecordingOperation* urgent = Queue("urgent");
    urgent->m_MustComplete = true;
    AddAll();

    m_Manager.UpdatePreloading();
    EXPECT_TRUE(gated->IsDone()) << "waiting for all integrates whatever the activation setting";
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
}

TEST_F(PreloadManagerFixture, AnOperationWithoutParallelExecution_HoldsTheThreadUntilItIsIntegrated)
{
    RecordingOperation* exclusive = Queue("exclusive");
    exclusive->m_Parallel = false;
    RecordingOperation* next = Queue("next");
    AddAll();
    WaitPerformed({ exclusive });
    Thread::Sleep(0.05);
    EXPECT_EQ(AsyncOperation::kNotPerformed, next->GetStatus()) << "the thread waits for the integration";

    m_Manager.UpdatePreloading();
    EXPECT_TRUE(exclusive->IsDone());
    WaitPerformed({ next });
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(next->IsDone());
}

// The sleeps of the main thread's waits, on the manual clock: a wait that
// ends without a signal counts as a time-out and moves the clock by its
// bound; one that a signal ends costs no clock time. Nanosleeps are counted
// apart: a wait for the loading thread must not be a plain sleep.
struct LoadWaitSleeps
{
    static std::atomic<int> sleeps;
    static std::atomic<int> timedOut;
    static std::atomic<int> nanosleeps;
    static std::atomic<bool>* gate;  // opened by the first sleep

    static bool Sleep(const std::atomic<uint32_t>& epoch, uint32_t ticket, int64_t timeoutNs)
    {
        if (sleeps.fetch_add(1) == 0 && gate != nullptr)
            gate->store(true);
        // Far beyond the test's run: only a missing signal reaches it.
        if (PlatformWaitOnAddress(epoch, ticket, 30ll * 1000000000ll))
            return true;
        timedOut.fetch_add(1);
        GetLoadingTestClock().AdvanceTicks((uint64_t)timeoutNs);
        return false;
    }
    static int Nanosleep(const timespec* duration, timespec*)
    {
        nanosleeps.fetch_add(1);
        GetLoadingTestClock().AdvanceTicks((uint64_t)duration->tv_sec * 1000000000u + (uint64_t)duration->tv_nsec);
        return 0;
    }
};
std::atomic<int> LoadWaitSleeps::sleeps{ 0 };
std::atomic<int> LoadWaitSleeps::timedOut{ 0 };
std::atomic<int> LoadWaitSleeps::nanosleeps{ 0 };
std::atomic<bool>* LoadWaitSleeps::gate = nullptr;

// Performs once the gate opens, taking 3 ms of the manual clock; optionally
// holds its integration back one step once performed, as a scene load does.
class GatedOperation : public RecordingOperation
{
public:
    GatedOperation(OperationLog& log, bool holdsBackOneStep) : RecordingOperation(log, "gated"), m_HoldsBackOneStep(holdsBackOneStep) {}
    void Perform() override
    {
        RecordingOperation::Perform();
        m_Performing.store(true);
        while (!m_Gate.load())  // not Thread::Sleep: the test counts those
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        GetLoadingTestClock().AdvanceSeconds(0.003);
    }
    bool IntegrateTimeSliced(int budgetMs) override
    {
        if (m_HoldsBackOneStep && GetStatus() == kPerformed && !m_HeldBack)
        {
            m_HeldBack = true;
            return false;
        }
        return RecordingOperation::IntegrateTimeSliced(budgetMs);
    }
    std::atomic<bool> m_Performing{ false };
    std::atomic<bool> m_Gate{ false };
    bool m_HoldsBackOneStep;
    bool m_HeldBack = false;
};

class LoadWaitTest : public PreloadManagerFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(LoadWaitTest, WaitingForTheLoadingThread_EndsOnItsSignal_NotAfterATimedStep)
{
    GatedOperation* operation = new GatedOperation(m_Log, GetParam());
    m_Owned.push_back(operation);
    AddAll();
    m_Manager.LaunchLoadingThreadIfNeeded(false);
    while (!operation->m_Performing.load())
        Thread::Sleep(0.0002);

    LoadWaitSleeps::sleeps = 0;
    LoadWaitSleeps::timedOut = 0;
    LoadWaitSleeps::nanosleeps = 0;
    LoadWaitSleeps::gate = &operation->m_Gate;
    EventCount::SetSleepFunction(LoadWaitSleeps::Sleep);
    ThreadHelper::SetSleepFunction(LoadWaitSleeps::Nanosleep);
    const uint64_t start = GetMonotonicTicks();

    m_Manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1, LoadWaitSleeps::sleeps.load()) << "one wake-up: the one for the finished operation";
    EXPECT_EQ(0, LoadWaitSleeps::timedOut.load());
    EXPECT_EQ(0, LoadWaitSleeps::nanosleeps.load());
    EXPECT_EQ(3000000u, GetMonotonicTicks() - start) << "only the loading thread's 3 ms went by, no 10 ms or 1 ms step";

    // Stop waits for the thread's exit the same way.
    m_Manager.Stop();
    EXPECT_FALSE(m_Manager.IsLoadingThreadRunning());
    EXPECT_EQ(0, LoadWaitSleeps::timedOut.load());
    EXPECT_EQ(0, LoadWaitSleeps::nanosleeps.load());
    EXPECT_EQ(3000000u, GetMonotonicTicks() - start);

    ThreadHelper::SetSleepFunction(nullptr);
    EventCount::SetSleepFunction(nullptr);
    LoadWaitSleeps::gate = nullptr;
}
// Without and with the one-step hold of a scene load's activation: the held
// step is followed by the next at once, not by a 10 ms wait for nothing.
INSTANTIATE_TEST_SUITE_P(PreloadManager, LoadWaitTest, ::testing::Bool());

TEST_F(PreloadManagerFixture, Stop_IntegratesWhatTheThreadTook_AndReleasesWhatItNeverStarted)
{
    struct Calls
    {
        int callbacks = 0;
        int cleanups = 0;
    };
    Calls taken;
    Calls untouched;
    auto callback = [](Object*, void* user) { ++static_cast<Calls*>(user)->callbacks; };
    auto cleanup = [](void* user) { ++static_cast<Calls*>(user)->cleanups; };

    RecordingOperation* exclusive = Queue("taken");
    exclusive->m_Parallel = false;  // keeps the second one waiting in the loading queue
    exclusive->m_AllowActivation = false;
    exclusive->SetCoroutineCallback(callback, nullptr, &taken, cleanup);
    RecordingOperation* waiting = Queue("waiting");
    waiting->SetCoroutineCallback(callback, nullptr, &untouched, cleanup);
    AddAll();
    WaitPerformed({ exclusive });

    m_Manager.Stop();
    EXPECT_TRUE(exclusive->IsDone()) << "integrated although activation is off";
    EXPECT_EQ(1, taken.cleanups);
    EXPECT_EQ(AsyncOperation::kNotPerformed, waiting->GetStatus());
    EXPECT_EQ(0, untouched.callbacks);
    EXPECT_EQ(1, untouched.cleanups);
    EXPECT_EQ(1, waiting->GetRefCount()) << "the manager released it";
    EXPECT_EQ((Entries{ "perform taken", "integrate taken" }), m_Log.Entries());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());

    m_Manager.Stop();  // a second stop finds nothing to do
}

TEST(PreloadManagerGlobal, IsCreatedOnFirstUse_AndReleasedAgain)
{
    StopPreloadManager();  // no instance yet: nothing happens
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(&manager, &GetPreloadManager());
    EXPECT_EQ(kBelowNormalPriority, manager.GetThread().GetPriority());
    StopPreloadManager();
    ReleasePreloadManager();
}
}
