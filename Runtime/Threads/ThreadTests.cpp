#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    // What an entry function saw, and the handshake that keeps it running.
    struct Probe
    {
        Thread* thread = nullptr;
        Semaphore started;
        Semaphore release;
        int value = 0;
        bool quitAtStart = true;
        std::string systemName;
        size_t stackSize = 0;
        std::atomic<long> systemThreadID{ 0 };
    };

    std::string CurrentSystemName()
    {
        char name[64] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        return name;
    }

    void* HoldUntilReleased(void* user)
    {
        Probe* probe = static_cast<Probe*>(user);
        probe->quitAtStart = probe->thread->IsQuitSignaled();
        probe->systemName = CurrentSystemName();
        probe->value += 1;
        probe->started.Signal();
        probe->release.WaitForSignal();
        return nullptr;
    }

    void* PollForQuit(void* user)
    {
        Probe* probe = static_cast<Probe*>(user);
        probe->started.Signal();
        while (!probe->thread->IsQuitSignaled())
            Thread::Sleep(0.001);
        return nullptr;
    }

    void* RecordStackSize(void* user)
    {
        Probe* probe = static_cast<Probe*>(user);
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getstacksize(&attributes, &probe->stackSize);
            pthread_attr_destroy(&attributes);
        }
        return nullptr;
    }

    void* JoinSelf(void* user)
    {
        Probe* probe = static_cast<Probe*>(user);
        probe->systemThreadID.store(syscall(SYS_gettid));
        // Run has returned once this is signalled, so the handle is in place.
        probe->release.WaitForSignal();
        probe->thread->WaitForExit(false);
        return nullptr;
    }

    // A detached thread cannot be joined: its end is seen in the process's
    // task list, after its wrapper's last clean-up.
    void WaitUntilSystemThreadEnded(long systemThreadID)
    {
        const std::string task = "/proc/self/task/" + std::to_string(systemThreadID);
        for (int i = 0; i < 10000 && systemThreadID != 0 && access(task.c_str(), F_OK) == 0; ++i)
            Thread::Sleep(0.001);
    }

    void WaitUntilEntryReturned(const Thread& thread)
    {
        for (int i = 0; i < 10000 && thread.IsRunning(); ++i)
            Thread::Sleep(0.001);
    }

    // A scheduler with a real priority range: minimum -10, maximum 10, and 3
    // for a new thread. Records every priority set.
    struct FakeScheduler
    {
        static int s_Current;
        static std::vector<int> s_Set;

        static int GetParams(pthread_t, int* policy, sched_param* param)
        {
            *policy = SCHED_RR;
            param->sched_priority = s_Current;
            return 0;
        }
        static int SetParams(pthread_t, int, const sched_param* param)
        {
            s_Current = param->sched_priority;
            s_Set.push_back(param->sched_priority);
            return 0;
        }
        static int Min(int) { return -10; }
        static int Max(int) { return 10; }
    };
    int FakeScheduler::s_Current = 0;
    std::vector<int> FakeScheduler::s_Set;

    const PlatformThread::SchedulingCalls kFakeScheduling = {
        &FakeScheduler::GetParams, &FakeScheduler::SetParams, &FakeScheduler::Min, &FakeScheduler::Max};

    class ThreadPriorityTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            FakeScheduler::s_Current = 3;
            FakeScheduler::s_Set.clear();
            PlatformThread::SetSchedulingCalls(&kFakeScheduling);
        }
        void TearDown() override { PlatformThread::SetSchedulingCalls(nullptr); }
    };
}

TEST(Thread, WaitForExit_OnThreadNeverRun_ReturnsWithoutLog)
{
    LogCapture capture;
    Thread thread;
    thread.WaitForExit(true);
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(Thread, Run_RunsEntryWithUserDataUntilJoined_AndCanRunAgain)
{
    Thread thread;
    EXPECT_EQ(kNormalPriority, thread.GetPriority());
    EXPECT_EQ(nullptr, thread.GetName());
    Probe probe;
    probe.thread = &thread;
    for (int round = 1; round <= 2; ++round)
    {
        thread.Run(&HoldUntilReleased, &probe);
        probe.started.WaitForSignal();
        EXPECT_TRUE(thread.IsRunning());
        EXPECT_EQ(round, probe.value);
        probe.release.Signal();
        thread.WaitForExit();
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(Thread, WaitForExitWithQuit_StopsPollingEntry_AndNextRunClearsTheRequest)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Run(&PollForQuit, &probe);
    probe.started.WaitForSignal();
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    thread.Run(&HoldUntilReleased, &probe);
    probe.started.WaitForSignal();
    EXPECT_FALSE(probe.quitAtStart);
    probe.release.Signal();
    thread.WaitForExit();
}

TEST(Thread, Run_WithStackSize_GivesTheThreadThatStack)
{
    const unsigned kStackSize = 512 * 1024;
    Thread thread;
    Probe probe;
    thread.Run(&RecordStackSize, &probe, kStackSize, 3);
    thread.WaitForExit();
    EXPECT_GE(probe.stackSize, kStackSize);
    EXPECT_LT(probe.stackSize, 2 * kStackSize);
}

TEST(Thread, Name_KeptWholeButCutTo15CharactersForTheSystem)
{
    struct Case { const char* name; const char* systemName; };
    const Case cases[] = {
        {"Worker Thread", "Worker Thread"},
        {"BatchDeleteObjects", "BatchDeleteObje"},
    };
    for (const Case& c : cases)
    {
        Thread thread;
        Probe probe;
        probe.thread = &thread;
        thread.SetName(c.name);
        thread.Run(&HoldUntilReleased, &probe);
        probe.started.WaitForSignal();
        probe.release.Signal();
        thread.WaitForExit();
        EXPECT_EQ(c.name, thread.GetName());
        EXPECT_EQ(c.systemName, probe.systemName);
    }
}

TEST(Thread, NameSetAfterRun_IsNotApplied)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    const std::string inherited = CurrentSystemName();
    thread.Run(&HoldUntilReleased, &probe);
    probe.started.WaitForSignal();
    thread.SetName("LateName");
    probe.release.Signal();
    thread.WaitForExit();
    EXPECT_EQ(inherited, probe.systemName);
    EXPECT_NE("LateName", CurrentSystemName());
}

TEST(Thread, JoiningItself_LogsBothErrors_AndLeavesNoHandle)
{
    LogCapture capture;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetName("SelfJoiner");
    thread.Run(&JoinSelf, &probe);
    probe.release.Signal();
    WaitUntilEntryReturned(thread);
    thread.WaitForExit();
    // It detached itself: the runtime's clean-up after the test must not
    // race its wrapper's.
    WaitUntilSystemThreadEnded(probe.systemThreadID.load());

    char joinError[64];
    snprintf(joinError, sizeof(joinError), "Error joining threads: %d", EDEADLK);
    ASSERT_EQ(2u, capture.Entries().size());
    EXPECT_EQ(LogType_Error, capture.Entries()[0].type);
    EXPECT_EQ(0u, capture.Entries()[0].text.find("***Thread 'SelfJoiner' tried to join itself!***"));
    EXPECT_EQ(LogType_Error, capture.Entries()[1].type);
    EXPECT_EQ(0u, capture.Entries()[1].text.find(joinError));
}

TEST(Thread, SetPriority_UnderTheDefaultScheduler_IsRecordedWithoutFailing)
{
    LogCapture capture;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetPriority(kHighPriority);
    thread.Run(&HoldUntilReleased, &probe);
    probe.started.WaitForSignal();
    thread.SetPriority(kLowPriority);
    EXPECT_EQ(kLowPriority, thread.GetPriority());
    probe.release.Signal();
    thread.WaitForExit();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ThreadPriorityTest, PrioritySetBeforeRun_IsAppliedAtCreation)
{
    struct Case { int priority; int applied; };
    const Case cases[] = {
        {kLowPriority, -10},
        {kBelowNormalPriority, -4},   // -10 + (3 - -10) / 2
        {kHighPriority, 10},
        {3, -10},                     // no such value: lowest
        {7, -10},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Thread thread;
        Probe probe;
        probe.thread = &thread;
        thread.SetPriority(static_cast<ThreadPriority>(c.priority));
        thread.Run(&HoldUntilReleased, &probe);
        EXPECT_EQ(std::vector<int>{c.applied}, FakeScheduler::s_Set) << "priority " << c.priority;
        probe.release.Signal();
        thread.WaitForExit();
    }
}

TEST_F(ThreadPriorityTest, NormalPriority_RestoresThePriorityReadAtCreation)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Run(&HoldUntilReleased, &probe);
    EXPECT_TRUE(FakeScheduler::s_Set.empty());
    probe.started.WaitForSignal();
    thread.SetPriority(kHighPriority);
    thread.SetPriority(kHighPriority);
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ((std::vector<int>{10, 3}), FakeScheduler::s_Set);
    probe.release.Signal();
    thread.WaitForExit();

    // Not running: only stored, applied at the next Run.
    thread.SetPriority(kLowPriority);
    EXPECT_EQ(2u, FakeScheduler::s_Set.size());
}

TEST_F(ThreadPriorityTest, BelowNormal_TruncatesTheHalfwayPointTowardZero)
{
    FakeScheduler::s_Current = -3;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetPriority(kBelowNormalPriority);
    thread.Run(&HoldUntilReleased, &probe);
    // -10 + 7 / 2
    EXPECT_EQ(std::vector<int>{-7}, FakeScheduler::s_Set);
    probe.release.Signal();
    thread.WaitForExit();
}

TEST(Thread, MainThreadId_IsTheThreadThatStartedTheEngine)
{
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    bool otherIsMain = true;
    std::thread other([&] { otherIsMain = Thread::CurrentThreadIsMainThread(); });
    other.join();
    EXPECT_FALSE(otherIsMain);
}
