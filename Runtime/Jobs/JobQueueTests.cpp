#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    // The global job system on a machine of `cores` reported processors.
    struct JobQueueScopedJobSystem
    {
        explicit JobQueueScopedJobSystem(int cores)
        {
            systeminfo::SetProcessorCountOverride(cores);
            CreateJobSystem();
        }
        ~JobQueueScopedJobSystem()
        {
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
        JobQueue& Queue() { return *GetJobQueue(); }
    };

    // Records the order in which labelled events happen, from any thread.
    struct EventLog
    {
        std::mutex mutex;
        std::vector<int> events;
        void Add(int event)
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(event);
        }
    };

    struct Recorder
    {
        EventLog* log;
        int event;
        std::atomic<int> runs{ 0 };
        std::atomic<bool> onlyMainThread{ true };
    };

    void RecordJob(void* userData)
    {
        Recorder* r = static_cast<Recorder*>(userData);
        if (!Thread::CurrentThreadIsMainThread())
            r->onlyMainThread.store(false);
        r->runs.fetch_add(1);
        if (r->log != nullptr)
            r->log->Add(r->event);
    }

    struct ForEachData
    {
        std::atomic<int> calls[8];
        std::atomic<int> total{ 0 };
        int totalSeenByCombine = -1;
        int combines = 0;
    };

    void ForEachJob(void* userData, unsigned index)
    {
        ForEachData* d = static_cast<ForEachData*>(userData);
        d->calls[index].fetch_add(1);
        d->total.fetch_add(1);
    }

    void ForEachCombine(void* userData)
    {
        ForEachData* d = static_cast<ForEachData*>(userData);
        d->totalSeenByCombine = d->total.load();
        ++d->combines;
    }

    void JobQueueCountJob(void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }
    void JobQueueCountForEach(void* userData, unsigned) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }
    // Counts by taking the whole chain and putting it back; only the
    // scheduling thread takes from the pools, so none is lost meanwhile.
    int CountPooled(AtomicStack* pool)
    {
        AtomicNode* first = pool->PopAll();
        if (first == nullptr)
            return 0;
        unsigned count;
        AtomicNode* last = first;
        for (count = 1; last->Next() != nullptr; ++count)
            last = last->Next();
        pool->PushAll(first, last);
        return (int)count;
    }

    void SpinUntilSet(void* userData)
    {
        while (!static_cast<std::atomic<bool>*>(userData)->load())
            AtomicList::Relax();
    }
}

TEST(JobQueue, CreateJobQueue_StartsOneWorkerFewerThanCoresAndAtMost128)
{
    struct Case { int cores; unsigned workers; };
    for (Case c : { Case{ 1, 0 }, Case{ 2, 1 }, Case{ 5, 4 }, Case{ 200, 128 } })
    {
        JobQueueScopedJobSystem system(c.cores);
        EXPECT_TRUE(JobQueueCreated());
        EXPECT_EQ(c.workers, GetJobQueueThreadCount()) << c.cores << " cores";
        EXPECT_STREQ("Zuvev Job System", system.Queue().GetQueueName());
    }
    EXPECT_FALSE(JobQueueCreated());
    EXPECT_FALSE(ExecuteOneJobQueueJob());
}

TEST(JobQueue, GroupWithoutJobs_ScheduleReturnsNullIDAndWaitReturnsAtOnce)
{
    JobQueueScopedJobSystem system(4);
    JobGroup* group = system.Queue().CreateGroup(0, JobGroupID());
    const int pooled = CountPooled(JobQueue::g_GroupPool);
    JobGroupID id = system.Queue().ScheduleGroup(group, JobQueue::kJobQueuePriorityNormal);
    EXPECT_EQ(nullptr, id.group);
    EXPECT_EQ(pooled + 1, CountPooled(JobQueue::g_GroupPool)) << "the refused group went back to its pool";
    EXPECT_TRUE(JobQueue::HasJobGroupCompleted(id));
    system.Queue().WaitForJobGroup(id, false);
    EXPECT_EQ(nullptr, system.Queue().ScheduleJobsForEach(JobQueueCountForEach, nullptr, 0, nullptr, JobGroupID(),
                                                          JobQueue::kJobQueuePriorityNormal).group);
}

TEST(JobQueue, WithoutWorkers_EveryPriorityRunsOnTheWaitingOrMainThread)
{
    JobQueueScopedJobSystem system(1);
    JobQueue& queue = system.Queue();
    ASSERT_EQ(0u, queue.GetThreadCount());

    Recorder normal{ nullptr, 0 }, high{ nullptr, 0 }, main{ nullptr, 0 };
    JobGroupID normalID = queue.ScheduleJob(RecordJob, &normal, queue.GetNoDependency(), JobQueue::kJobQueuePriorityNormal);
    JobGroupID highID = queue.ScheduleJob(RecordJob, &high, queue.GetNoDependency(), JobQueue::kJobQueuePriorityHigh);
    JobGroupID mainID = queue.ScheduleJob(RecordJob, &main, queue.GetNoDependency(), JobQueue::kJobQueuePriorityMainThread);
    EXPECT_FALSE(JobQueue::HasJobGroupCompleted(normalID));  // nobody runs work until someone waits

    queue.WaitForJobGroup(normalID, false);
    queue.WaitForJobGroup(highID, false);
    EXPECT_EQ(1, normal.runs.load());
    EXPECT_EQ(1, high.runs.load());
    EXPECT_EQ(0, main.runs.load());
    EXPECT_TRUE(queue.ExecuteOneJobOnMainThread());
    EXPECT_FALSE(queue.ExecuteOneJobOnMainThread());
    EXPECT_EQ(1, main.runs.load());
    EXPECT_TRUE(JobQueue::HasJobGroupCompleted(mainID));
    EXPECT_TRUE(normal.onlyMainThread && high.onlyMainThread && main.onlyMainThread);
}

TEST(JobQueue, GroupDependingOnUnclaimedGroup_RunsAfterItsJobsAndCompletionFunction)
{
    for (int cores : { 1, 8 })
    {
        JobQueueScopedJobSystem system(cores);
        JobQueue& queue = system.Queue();
        EventLog log;
        Recorder a{ &log, 1 }, completion{ &log, 2 }, b{ &log, 3 };

        // A is created but not scheduled, so only B's dependency handling can start it.
        JobGroup* groupA = queue.CreateGroup(1, queue.GetNoDependency());
        groupA->FirstJob()->Set(reinterpret_cast<void*>(&RecordJob), &a, 0);
        groupA->m_CompletionFunc = RecordJob;
        groupA->m_CompletionUserData = &completion;
        JobGroupID idA = JobQueue::GetJobGroupID(groupA);
        JobGroupID idB = queue.ScheduleJob(RecordJob, &b, idA, JobQueue::kJobQueuePriorityNormal);

        queue.WaitForJobGroup(idB, false);
        EXPECT_TRUE(JobQueue::HasJobGroupCompleted(idA));
        EXPECT_EQ((std::vector<int>{ 1, 2, 3 }), log.events) << cores << " cores";
    }
}

TEST(JobQueue, DependencyChains_RunInOrderForEveryPriorityAndWorkerCount)
{
    struct Case { int cores; JobQueue::JobQueuePriority priority; };
    for (Case c : { Case{ 1, JobQueue::kJobQueuePriorityNormal }, Case{ 1, JobQueue::kJobQueuePriorityHigh },
                    Case{ 8, JobQueue::kJobQueuePriorityNormal }, Case{ 8, JobQueue::kJobQueuePriorityHigh } })
    {
        JobQueueScopedJobSystem system(c.cores);
        JobQueue& queue = system.Queue();
        EventLog log;
        std::vector<Recorder> steps(20);
        JobGroupID previous = queue.GetNoDependency();
        for (int i = 0; i < 20; ++i)
        {
            steps[i].log = &log;
            steps[i].event = i;
            previous = queue.ScheduleJob(RecordJob, &steps[i], previous, c.priority);
        }
        queue.WaitForJobGroup(previous, false);
        std::vector<int> expected;
        for (int i = 0; i < 20; ++i)
            expected.push_back(i);
        EXPECT_EQ(expected, log.events) << c.cores << " cores, priority " << c.priority;
    }
}

TEST(JobQueue, ForEachGroup_CallsEveryIndexOnceThenCombineOnce)
{
    for (int cores : { 1, 8 })
    {
        JobQueueScopedJobSystem system(cores);
        ForEachData data;
        for (std::atomic<int>& call : data.calls)
            call.store(0);
        JobGroupID id = system.Queue().ScheduleJobsForEach(ForEachJob, &data, 5, ForEachCombine,
                                                          system.Queue().GetNoDependency(),
                                                          JobQueue::kJobQueuePriorityNormal);
        system.Queue().WaitForJobGroup(id, false);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(i < 5 ? 1 : 0, data.calls[i].load()) << "index " << i;
        EXPECT_EQ(1, data.combines);
        EXPECT_EQ(5, data.totalSeenByCombine);
    }
}

TEST(JobQueue, ReusedGroup_OldIDReadsCompleteWhileNewOneIsPending)
{
    JobQueueScopedJobSystem system(1);  // without workers the second group stays pending
    JobQueue& queue = system.Queue();
    std::atomic<int> runs(0);
    JobGroupID first = queue.ScheduleJob(JobQueueCountJob, &runs, queue.GetNoDependency(), JobQueue::kJobQueuePriorityHigh);
    queue.WaitForJobGroup(first, false);
    JobGroupID second = queue.ScheduleJob(JobQueueCountJob, &runs, queue.GetNoDependency(), JobQueue::kJobQueuePriorityNormal);

    ASSERT_EQ(first.group, second.group);
    EXPECT_EQ(first.version + 2, second.version);
    EXPECT_TRUE(JobQueue::HasJobGroupCompleted(first));
    EXPECT_FALSE(JobQueue::HasJobGroupCompleted(second));
    queue.WaitForJobGroup(first, false);  // returns at once: that use is over
    EXPECT_EQ(1, runs.load());
    queue.WaitForJobGroup(second, false);
    EXPECT_EQ(2, runs.load());
}

TEST(JobQueue, Shutdown_WhenIdleFinishesQueuedWorkAndASecondCallDoesNothing)
{
    systeminfo::SetProcessorCountOverride(8);
    CreateJobQueue("Test Queue", "Test Worker");  // the pools
    {
        JobQueue queue(3, -1, "Own Queue", "Own Worker");
        std::atomic<int> runs(0);
        for (int i = 0; i < 100; ++i)
            queue.ScheduleJobsForEach(JobQueueCountForEach, &runs, 10, nullptr, queue.GetNoDependency(),
                                      i % 2 ? JobQueue::kJobQueuePriorityHigh : JobQueue::kJobQueuePriorityNormal);
        queue.ScheduleJob(JobQueueCountJob, &runs, queue.GetNoDependency(), JobQueue::kJobQueuePriorityMainThread);
        queue.Shutdown(JobQueue::kShutdownWhenIdle);
        EXPECT_EQ(1001, runs.load());
        EXPECT_EQ(0u, queue.GetThreadCount());
        queue.Shutdown(JobQueue::kShutdownImmediate);
    }  // the destructor's shutdown does nothing either
    DestroyJobQueue();
    systeminfo::SetProcessorCountOverride(0);
}

TEST(JobQueue, ConcurrentSchedulersAndWaiters_EveryJobRunsOnceInDependencyOrder)
{
    JobQueueScopedJobSystem system(8);
    JobQueue& queue = system.Queue();
    const int kThreads = 4;
    const int kChains = 200;
    const int kLinks = 10;
    std::atomic<int> outOfOrder(0);
    std::atomic<int> runs(0);

    struct Link
    {
        std::atomic<int>* previousDone;
        std::atomic<int> done{ 0 };
        std::atomic<int>* outOfOrder;
        std::atomic<int>* runs;
    };
    struct Local
    {
        static void Run(void* userData, unsigned)
        {
            Link* link = static_cast<Link*>(userData);
            if (link->previousDone != nullptr && link->previousDone->load() != 4)
                link->outOfOrder->fetch_add(1);
            link->runs->fetch_add(1);
        }
        static void Combine(void* userData) { static_cast<Link*>(userData)->done.fetch_add(4); }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            std::vector<Link> links(kLinks);
            for (int chain = 0; chain < kChains; ++chain)
            {
                JobGroupID previous = queue.GetNoDependency();
                for (int i = 0; i < kLinks; ++i)
                {
                    links[i].previousDone = i > 0 ? &links[i - 1].done : nullptr;
                    links[i].done.store(0);
                    links[i].outOfOrder = &outOfOrder;
                    links[i].runs = &runs;
                    previous = queue.ScheduleJobsForEach(Local::Run, &links[i], 4, Local::Combine, previous,
                                                         (chain + i + t) % 3 == 0 ? JobQueue::kJobQueuePriorityHigh
                                                                                  : JobQueue::kJobQueuePriorityNormal);
                }
                queue.WaitForJobGroup(previous, false);
                for (Link& link : links)
                    EXPECT_EQ(4, link.done.load());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, outOfOrder.load());
    EXPECT_EQ(kThreads * kChains * kLinks * 4, runs.load());
}

// Idle workers sleep until scheduling wakes them, and a job wakes one worker,
// not all of them: each round schedules one job and waits for it while every
// worker sleeps, then lets them fall asleep again.
TEST(JobQueue, AJobScheduledWhileEveryWorkerSleeps_CompletesInTheWait_AndWakesAtMostOneWorker)
{
    JobQueueScopedJobSystem system(5);
    JobQueue& queue = system.Queue();
    ASSERT_EQ(4u, queue.GetThreadCount());
    const int kRounds = 10;
    std::atomic<int> runs{ 0 };
    auto untilAllAsleep = [&] {
        while (queue.GetIdleWorkerCount() != queue.GetThreadCount())
            std::this_thread::yield();
        // Idle means registered; give the last ones the moment to fall asleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    for (JobQueue::JobQueuePriority priority : { JobQueue::kJobQueuePriorityNormal, JobQueue::kJobQueuePriorityHigh })
        for (int round = 0; round < kRounds; ++round)
        {
            untilAllAsleep();
            const uint64_t wakes = queue.GetWorkerWakeCount();
            const int before = runs.load();
            const JobGroupID id = queue.ScheduleJob(JobQueueCountJob, &runs, queue.GetNoDependency(), priority);
            queue.WaitForJobGroup(id, false);
            EXPECT_EQ(before + 1, runs.load());
            untilAllAsleep();
            EXPECT_LE(queue.GetWorkerWakeCount() - wakes, 1u) << "round " << round << ", priority " << priority;
        }
}

TEST(JobQueue, WarmPools_SchedulingAndWaitingAllocateNothing)
{
    for (int cores : { 1, 8 })
    {
        JobQueueScopedJobSystem system(cores);
        JobQueue& queue = system.Queue();
        std::atomic<int> runs(0);

        // Warm-up: 64 groups of 8 jobs all alive at once, held back by a job
        // that spins until they are all scheduled. Without workers nothing
        // runs before the waits anyway.
        std::atomic<bool> release(cores == 1);
        JobGroupID gate = queue.ScheduleJob(SpinUntilSet, &release, queue.GetNoDependency(), JobQueue::kJobQueuePriorityHigh);
        std::vector<JobGroupID> held;
        for (int i = 0; i < 64; ++i)
            held.push_back(queue.ScheduleJobsForEach(JobQueueCountForEach, &runs, 8, nullptr, gate, JobQueue::kJobQueuePriorityNormal));
        release.store(true);
        for (JobGroupID id : held)
            queue.WaitForJobGroup(id, false);
        // A completed group goes back to its pool a moment later, once its
        // queue node is retired: wait until all 65 groups and 513 jobs are back.
        for (int turn = 0; turn < 10000000 && (CountPooled(JobQueue::g_GroupPool) < 65 || CountPooled(JobQueue::g_JobPool) < 513); ++turn)
        {
            queue.ExecuteOneJob();
            std::this_thread::yield();
        }

        uint64_t before = GetJobSystemAllocationCount();
        for (int round = 0; round < 50; ++round)
        {
            std::vector<JobGroupID> ids;
            JobGroupID previous = queue.GetNoDependency();
            for (int i = 0; i < 4; ++i)
            {
                previous = queue.ScheduleJobsForEach(JobQueueCountForEach, &runs, 8, nullptr, i % 2 ? previous : queue.GetNoDependency(),
                                                     i < 2 ? JobQueue::kJobQueuePriorityHigh : JobQueue::kJobQueuePriorityNormal);
                ids.push_back(previous);
            }
            for (JobGroupID id : ids)
                queue.WaitForJobGroup(id, false);
            // Groups the waiter claimed stay queued until someone retires
            // their node; do it here so the backlog stays small.
            while (queue.ExecuteOneJob())
            {
            }
        }
        EXPECT_EQ(before, GetJobSystemAllocationCount()) << cores << " cores";
        EXPECT_EQ(64 * 8 + 50 * 4 * 8, runs.load());
    }
}
