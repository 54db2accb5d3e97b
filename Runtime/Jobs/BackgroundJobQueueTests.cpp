#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"

namespace
{
    struct Continuations
    {
        BackgroundJobQueue* queue;
        std::vector<int> ran;
    };

    void Second(void* userData) { static_cast<Continuations*>(userData)->ran.push_back(2); }
    void First(void* userData)
    {
        Continuations* c = static_cast<Continuations*>(userData);
        c->ran.push_back(1);
        c->queue->ScheduleMainThreadJob(Second, c);
    }

    struct BackgroundWork
    {
        BackgroundJobQueue* queue;
        Continuations* continuations;
        };
    void OnWorker(void* userData)
    {
        BackgroundWork* w = static_cast<BackgroundWork*>(userData);
        w->queue->ScheduleMainThreadJob(First, w->continuations);
    }
}

TEST(BackgroundJobQueue, Initialize_StartsOneWorkerPerProcessorOnlyOnce)
{
    systeminfo::SetProcessorCountOverride(3);
    BackgroundJobQueue queue;
    EXPECT_FALSE(queue.IsInitialized());
    EXPECT_TRUE(queue.Initialize());
    JobQueue* pool = queue.GetQueue();
    EXPECT_EQ(3u, pool->GetThreadCount());  // every logical processor, not one fewer
    EXPECT_STREQ("Background Workers", pool->GetQueueName());
    EXPECT_FALSE(queue.Initialize());
    EXPECT_EQ(pool, queue.GetQueue());
    queue.Shutdown();
    EXPECT_EQ(nullptr, queue.GetQueue());
    systeminfo::SetProcessorCountOverride(0);
}

TEST(BackgroundJobQueue, ExecuteMainThreadJobs_DoesNothingBeforeInitializeOrAfterShutdown)
{
    BackgroundJobQueue queue;
    Continuations c{ &queue, {} };
    queue.ScheduleMainThreadJob(Second, &c);
    queue.ExecuteMainThreadJobs();
    EXPECT_TRUE(c.ran.empty());

    queue.Initialize();
    queue.Shutdown();
    queue.ExecuteMainThreadJobs();
    EXPECT_TRUE(c.ran.empty());
    EXPECT_EQ(JobGroupID().group, queue.ScheduleJob(Second, &c).group);
}

TEST(BackgroundJobQueue, ContinuationAddedByAContinuation_RunsAtTheNextCall)
{
    systeminfo::SetProcessorCountOverride(2);
    BackgroundJobQueue queue;
    queue.Initialize();
    Continuations c{ &queue, {} };
    BackgroundWork work{ &queue, &c };
    queue.WaitForJob(queue.ScheduleJob(OnWorker, &work));  // a worker or this waiter runs it

    queue.ExecuteMainThreadJobs();
    EXPECT_EQ((std::vector<int>{ 1 }), c.ran);
    queue.ExecuteMainThreadJobs();
    EXPECT_EQ((std::vector<int>{ 1, 2 }), c.ran);
    queue.Shutdown();
    systeminfo::SetProcessorCountOverride(0);
}

TEST(BackgroundJobQueue, Singleton_IsCreatedInitializedOnFirstUse)
{
    BackgroundJobQueue* queue = GetBackgroundJobQueue();
    ASSERT_NE(nullptr, queue);
    EXPECT_TRUE(queue->IsInitialized());
    EXPECT_EQ(queue, GetBackgroundJobQueue());
    queue->ExecuteMainThreadJobs();  // the runtime clean-up shuts it down and releases it
}
