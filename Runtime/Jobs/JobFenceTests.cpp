#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    struct ScopedJobSystem
    {
        explicit ScopedJobSystem(int cores)
        {
            systeminfo::SetProcessorCountOverride(cores);
            CreateJobSystem();
        }
        ~ScopedJobSystem()
        {
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
    };

    struct Counter
    {
        std::atomic<int> runs{ 0 };
        std::atomic<int> combines{ 0 };
        std::atomic<int> runsSeenByCombine{ -1 };
    };

    void JobFenceCountJob(void* userData) { static_cast<Counter*>(userData)->runs.fetch_add(1); }
    void CountForEach(void* userData, unsigned) { static_cast<Counter*>(userData)->runs.fetch_add(1); }
    void CountCombine(void* userData)
    {
        Counter* c = static_cast<Counter*>(userData);
        c->runsSeenByCombine.store(c->runs.load());
        c->combines.fetch_add(1);
    }

    struct Ordered
    {
        std::mutex mutex;
        std::vector<int> order;
        int next = 0;
    };
    struct OrderedStep
    {
        Ordered* ordered;
        int id;
    };
    void RecordStep(void* userData)
    {
        OrderedStep* step = static_cast<OrderedStep*>(userData);
        std::lock_guard<std::mutex> lock(step->ordered->mutex);
        step->ordered->order.push_back(step->id);
    }
}

TEST(JobFence, SchedulingIntoAFenceWithUnfinishedWork_CompletesThatWorkFirst)
{
    ScopedJobSystem system(1);  // without workers the first job waits until someone waits for it
    Counter first, second;
    JobFence fence;
    ScheduleJobInternal(fence, JobFenceCountJob, &first, kJobPriorityNormal);
    EXPECT_FALSE(IsFenceDone(fence));
    EXPECT_EQ(0, first.runs.load());

    ScheduleJobInternal(fence, JobFenceCountJob, &second, kJobPriorityNormal);
    EXPECT_EQ(1, first.runs.load());
    EXPECT_EQ(0, second.runs.load());
    SyncFence(fence);
    EXPECT_EQ(1, second.runs.load());
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_TRUE(IsFenceDone(fence));
}

TEST(JobFence, DependsOnFence_RunsAfterTheOtherFencesWorkForEveryPriorityFlag)
{
    for (int cores : { 1, 8 })
        for (JobPriority priority : { kJobPriorityNormal, kJobPriorityHigh,
                                      (JobPriority)(kJobPriorityNormal | kJobPriorityNoDependencyFlag) })
        {
            ScopedJobSystem system(cores);
            Ordered ordered;
            OrderedStep steps[3] = { { &ordered, 0 }, { &ordered, 1 }, { &ordered, 2 } };
            JobFence a, b, c;
            ScheduleJobInternal(a, RecordStep, &steps[0], priority);
            ScheduleJobDependsInternal(b, RecordStep, &steps[1], a, priority);
            Job jobs[1] = { { RecordStep, &steps[2] } };
            ScheduleDifferentJobsConcurrentDepends(c, jobs, 1, b, priority);
            SyncFence(c);
            EXPECT_EQ((std::vector<int>{ 0, 1, 2 }), ordered.order) << cores << " cores, priority " << priority;
            SyncFence(a);
            SyncFence(b);
        }
}

TEST(JobFence, DifferentJobs_RunEachEntryAndACountOfZeroLeavesTheFenceAlone)
{
    ScopedJobSystem system(1);
    Counter pending, a, b;
    JobFence fence;
    ScheduleJobInternal(fence, JobFenceCountJob, &pending, kJobPriorityNormal);
    JobFence before = fence;

    ScheduleDifferentJobsConcurrent(fence, nullptr, 0, kJobPriorityNormal);
    EXPECT_EQ(before.group, fence.group);
    EXPECT_EQ(before.version, fence.version);
    EXPECT_EQ(0, pending.runs.load());

    Job jobs[3] = { { JobFenceCountJob, &a }, { JobFenceCountJob, &b }, { JobFenceCountJob, &a } };
    ScheduleDifferentJobsConcurrent(fence, jobs, 3, kJobPriorityHigh);
    EXPECT_EQ(1, pending.runs.load());
    SyncFence(fence);
    EXPECT_EQ(2, a.runs.load());
    EXPECT_EQ(1, b.runs.load());
}

TEST(JobFence, ForEach_RunsCombineAfterAllAndACountOfZeroOnlyCompletesTheFence)
{
    ScopedJobSystem system(8);
    Counter pending, forEach, empty;
    JobFence fence;
    ScheduleJobInternal(fence, JobFenceCountJob, &pending, kJobPriorityNormal);
    ScheduleJobForEachInternal(fence, CountForEach, &empty, 0, CountCombine, kJobPriorityNormal);
    EXPECT_EQ(1, pending.runs.load());
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_EQ(0, empty.combines.load());

    ScheduleJobForEachInternal(fence, CountForEach, &forEach, 100, CountCombine, kJobPriorityNormal);
    SyncFence(fence);
    EXPECT_EQ(100, forEach.runs.load());
    EXPECT_EQ(1, forEach.combines.load());
    EXPECT_EQ(100, forEach.runsSeenByCombine.load());
}

TEST(JobFence, JobSet_FenceCompletesWhenEveryGroupOfTheSetHas)
{
    for (int cores : { 1, 8 })
    {
        ScopedJobSystem system(cores);
        Counter groups[3];
        JobFence set;
        BeginJobSet(set, 3);
        for (int i = 0; i < 3; ++i)
            ScheduleJobForEachJobSetInternal(set, CountForEach, &groups[i], 10 * (i + 1), JobFence(), CountCombine,
                                             kJobPriorityNormal);
        EndJobSet(set, kJobPriorityNormal);
        ASSERT_FALSE(set.IsEmpty());
        SyncFence(set);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(10 * (i + 1), groups[i].runs.load()) << cores << " cores, group " << i;
            EXPECT_EQ(1, groups[i].combines.load());
        }
    }
}

TEST(JobFence, JobSetOfZeroOrOverfilled_StaysSoundAndReportsMisuse)
{
    ScopedJobSystem system(1);
    JobFence set;
    BeginJobSet(set, 0);
    EXPECT_TRUE(set.IsEmpty());
    EndJobSet(set, kJobPriorityNormal);
    EXPECT_TRUE(set.IsEmpty());

    Counter a, b;
    BeginJobSet(set, 1);
    ScheduleJobForEachJobSetInternal(set, CountForEach, &a, 2, JobFence(), nullptr, kJobPriorityNormal);
    LogCapture log;
    ScheduleJobForEachJobSetInternal(set, CountForEach, &b, 2, JobFence(), nullptr, kJobPriorityNormal);
    EXPECT_TRUE(log.Contains("more groups than the job set"));
    EXPECT_EQ(2, b.runs.load());  // completed in place rather than lost
    EndJobSet(set, kJobPriorityNormal);
    SyncFence(set);
    EXPECT_EQ(2, a.runs.load());
}

TEST(JobFence, MainThreadPriority_RunsInThePerFrameStep)
{
    ScopedJobSystem system(8);
    Counter counter;
    JobFence fence;
    ScheduleJobInternal(fence, JobFenceCountJob, &counter, kJobPriorityMainThread);
    EXPECT_TRUE(ExecuteOneJobInMainThread());
    EXPECT_EQ(1, counter.runs.load());
    EXPECT_TRUE(IsFenceDone(fence));
    EXPECT_FALSE(ExecuteOneJobInMainThread());
    ClearFenceWithoutSync(fence);
}

TEST(JobFence, WithoutJobSystem_WorkRunsOnTheCallingThreadWithAnError)
{
    ASSERT_FALSE(JobQueueCreated());
    LogCapture log;
    Counter single, forEach;
    JobFence fence;
    ScheduleJobInternal(fence, JobFenceCountJob, &single, kJobPriorityNormal);
    ScheduleJobForEachInternal(fence, CountForEach, &forEach, 3, CountCombine, kJobPriorityNormal);
    EXPECT_EQ(1, single.runs.load());
    EXPECT_EQ(3, forEach.runs.load());
    EXPECT_EQ(1, forEach.combines.load());
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_EQ(2u, log.Count("without a job system"));
}
