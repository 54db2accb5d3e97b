#include <gtest/gtest.h>

#include <atomic>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"

namespace
{
    // Without workers nothing runs by itself, so what was submitted shows in
    // the queue: ExecuteOneJob finds it.
    struct WorkerlessJobSystem
    {
        WorkerlessJobSystem()
        {
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
        }
        ~WorkerlessJobSystem()
        {
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
    };

    void CountJob(void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }

    int RunAllSubmitted()
    {
        int ran = 0;
        while (GetJobQueue()->ExecuteOneJob())
            ++ran;
        return ran;
    }
}

TEST(JobBatchDispatcher, MaxJobs_SubmitsWhenThatManyArePending)
{
    WorkerlessJobSystem system;
    std::atomic<int> runs(0);
    JobFence fences[64];
    JobBatchDispatcher dispatcher(kJobPriorityNormal, 64);
    for (int i = 0; i < 63; ++i)
        dispatcher.ScheduleJob(fences[i], CountJob, &runs);
    EXPECT_EQ(63, dispatcher.GetPendingJobs());
    EXPECT_EQ(0, RunAllSubmitted());

    dispatcher.ScheduleJob(fences[63], CountJob, &runs);
    EXPECT_EQ(0, dispatcher.GetPendingJobs());
    RunAllSubmitted();
    EXPECT_EQ(64, runs.load());
    for (JobFence& fence : fences)
        EXPECT_TRUE(IsFenceDone(fence));
}

TEST(JobBatchDispatcher, NeverKickAutomatically_SubmitsOnKickJobsOrDestruction)
{
    WorkerlessJobSystem system;
    std::atomic<int> runs(0);
    JobFence fence;
    {
        JobBatchDispatcher dispatcher(kJobPriorityNormal, JobBatchDispatcher::kNeverKickAutomatically);
        for (int i = 0; i < 100; ++i)
            dispatcher.ScheduleJob(fence, CountJob, &runs);  // each completes the previous one first
        EXPECT_EQ(99, runs.load());
        dispatcher.KickJobs();
        RunAllSubmitted();
        EXPECT_EQ(100, runs.load());

        dispatcher.ScheduleJob(fence, CountJob, &runs);
        EXPECT_EQ(0, RunAllSubmitted());
    }
    RunAllSubmitted();
    EXPECT_EQ(101, runs.load());
}

TEST(JobBatchDispatcher, PerWorkerDefaultOnQueueWithoutWorkers_KicksAfterEveryJob)
{
    WorkerlessJobSystem system;
    JobBatchDispatcher dispatcher;
    EXPECT_EQ(1, dispatcher.GetMaxJobs());
    std::atomic<int> runs(0);
    JobFence fence;
    dispatcher.ScheduleJob(fence, CountJob, &runs);
    EXPECT_EQ(0, dispatcher.GetPendingJobs());
    EXPECT_EQ(1, RunAllSubmitted());
    EXPECT_EQ(1, runs.load());
}

TEST(JobBatchDispatcher, WaitBeforeKick_RunsTheJobOnceAndTheQueuedNodeIsRetiredLater)
{
    WorkerlessJobSystem system;
    std::atomic<int> runs(0), dependentRuns(0);
    JobFence fence, dependent;
    JobBatchDispatcher dispatcher(kJobPriorityNormal, JobBatchDispatcher::kNeverKickAutomatically);
    dispatcher.ScheduleJob(fence, CountJob, &runs);
    dispatcher.ScheduleJobDependsInternal(dependent, CountJob, &dependentRuns, fence);

    SyncFence(dependent);  // claims the dependency from the unsubmitted batch too
    EXPECT_EQ(1, runs.load());
    EXPECT_EQ(1, dependentRuns.load());
    EXPECT_TRUE(IsFenceDone(fence));

    dispatcher.KickJobs();
    EXPECT_EQ(2, RunAllSubmitted());  // the two nodes are retired without running again
    EXPECT_EQ(1, runs.load());
    EXPECT_EQ(1, dependentRuns.load());
}

TEST(JobBatchDispatcher, WithWorkers_EveryBatchedJobRuns)
{
    systeminfo::SetProcessorCountOverride(8);
    CreateJobSystem();
    std::atomic<int> runs(0);
    {
        JobFence fences[200];
        JobBatchDispatcher dispatcher(kJobPriorityNormal, 64);
        for (JobFence& fence : fences)
            dispatcher.ScheduleJob(fence, CountJob, &runs);
        dispatcher.KickJobs();
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    EXPECT_EQ(200, runs.load());
    DestroyJobSystem();
    systeminfo::SetProcessorCountOverride(0);
}
