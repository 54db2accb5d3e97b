#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
    // What happened to the probes: which thread ran each destructor, and what
    // the main-thread half had already done by then.
    struct ProbeLog
    {
        std::atomic<int> destroyed{ 0 };
        std::atomic<int> destroyedOnMainThread{ 0 };
        std::atomic<int> destroyedWithEventsLeft{ 0 };
        std::atomic<int> destroyedStillRegistered{ 0 };
        int cleanedUpOnMainThread = 0;
        int destroyEventsOnMainThread = 0;
        int destroyEventsElsewhere = 0;
    };
    ProbeLog* gLog = nullptr;

    class DeleteProbe : public EditorExtension
    {
    public:
        DeleteProbe() : EditorExtension(kMemBaseObject, kCreateObjectDefault) {}
        ~DeleteProbe() override
        {
            ++gLog->destroyed;
            if (Thread::CurrentThreadIsMainThread())
                ++gLog->destroyedOnMainThread;
            // The event entries live in a shared pool that only the main thread may touch.
            if (GetEventList() != nullptr)
                ++gLog->destroyedWithEventsLeft;
            if (GetInstanceID() != 0)
                ++gLog->destroyedStillRegistered;
        }
        void MainThreadCleanup() override
        {
            if (Thread::CurrentThreadIsMainThread() && GetInstanceID() != 0 && Object::IDToPointer(GetInstanceID()) == nullptr)
                ++gLog->cleanedUpOnMainThread;  // already out of the map, ID not yet cleared
        }
    };

    void OnDestroyEvent(void*, void*, int)
    {
        if (Thread::CurrentThreadIsMainThread())
            ++gLog->destroyEventsOnMainThread;
        else
            ++gLog->destroyEventsElsewhere;
    }

    DeleteProbe* MakeProbe(bool withEvent = false)
    {
        DeleteProbe* probe = ZUVEV_NEW_ALIGNED(DeleteProbe, kMemBaseObject, 16)();
        Object::AllocateAndAssignInstanceID(probe);
        if (withEvent)
            probe->AddEvent(&OnDestroyEvent, nullptr);
        return probe;
    }

    class BatchDeleteTest : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override
        {
            EnsureObjectLifecycleInitialized();
            gLog = &m_Log;
            if (GetParam())
                InitializeBatchDelete();
        }
        void TearDown() override
        {
            CleanupBatchDelete();
            gLog = nullptr;
        }
        ProbeLog m_Log;
    };
}

TEST_P(BatchDeleteTest, DeleteObjects_MainThreadHalfAtCommit_DestructorsOnTheDeleteThread)
{
    const bool threaded = GetParam();
    std::vector<int> ids;
    for (int i = 0; i < 600; ++i)
        ids.push_back(MakeProbe(i % 3 == 0)->GetInstanceID());
    // IDs of objects that are not loaded cost nothing.
    ids.insert(ids.begin() + 300, 123456);
    ids.push_back(-999998);

    BatchDeleteObjectInternal(ids.data(), (int)ids.size());

    // The main-thread half is done when the call returns.
    for (int id : ids)
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(600, m_Log.cleanedUpOnMainThread);
    EXPECT_EQ(200, m_Log.destroyEventsOnMainThread);
    EXPECT_EQ(0, m_Log.destroyEventsElsewhere);

    // Cleanup returns only after everything submitted before it is destroyed.
    CleanupBatchDelete();
    EXPECT_FALSE(IsBatchDeleteRunning());
    EXPECT_EQ(600, m_Log.destroyed.load());
    EXPECT_EQ(threaded ? 0 : 600, m_Log.destroyedOnMainThread.load());
    EXPECT_EQ(0, m_Log.destroyedWithEventsLeft.load());
    EXPECT_EQ(0, m_Log.destroyedStillRegistered.load());
}

TEST_P(BatchDeleteTest, CreateBatchDelete_CapacityIsCappedAndNeverZero)
{
    const struct { size_t wanted; size_t reserved; } cases[] = { { 600, 256 }, { 256, 256 }, { 88, 88 }, { 1, 1 }, { 0, 1 } };
    for (const auto& c : cases)
    {
        BatchDelete batch = CreateBatchDelete(c.wanted);
        EXPECT_EQ(c.reserved, batch.reservedObjectCount) << c.wanted;
        EXPECT_EQ(0u, batch.objectCount);
        CommitBatchDelete(batch);  // all slots null: submitted and consumed
    }
    // The thread is still running: a later batch is still deleted.
    BatchDelete batch = CreateBatchDelete(2);
    batch.objects[batch.objectCount++] = MakeProbe();
    CommitBatchDelete(batch);
    CleanupBatchDelete();
    EXPECT_EQ(1, m_Log.destroyed.load());
}

TEST_P(BatchDeleteTest, ManyBatches_WrapTheStreamWithoutLosingObjects)
{
    // Records of 256 slots with 8 filled: the records add up to several times the 1 MiB ring.
    const int kObjects = 20000;
    int made = 0;
    while (made < kObjects)
    {
        BatchDelete batch = CreateBatchDelete(BatchDelete::kMaxObjectCount);
        while (batch.objectCount < 8 && made < kObjects)
        {
            batch.objects[batch.objectCount++] = MakeProbe();
            ++made;
        }
        CommitBatchDelete(batch);
    }
    CleanupBatchDelete();
    EXPECT_EQ(kObjects, m_Log.destroyed.load());
}

namespace
{
    typedef std::set<int, std::less<int>, memory_pool<int> > PooledSet;

    // Its member's nodes come from the shared node pool of their size.
    class PooledMemberProbe : public DeleteProbe
    {
    public:
        PooledMemberProbe() { for (int i = 0; i < 64; ++i) m_Nodes.insert(i); }
        PooledSet m_Nodes;
    };
}

TEST_P(BatchDeleteTest, DestructorsFreeingSharedPoolNodes_RaceNoMainThreadUserOfThePool)
{
    // The delete thread frees pool nodes while the main thread takes and
    // returns nodes of the same size: the shared pool must not lose or hand out
    // a node twice (ThreadSanitizer reports the race without the pool's lock).
    const int kObjects = 512;
    std::vector<int> ids;
    for (int i = 0; i < kObjects; ++i)
    {
        PooledMemberProbe* probe = ZUVEV_NEW_ALIGNED(PooledMemberProbe, kMemBaseObject, 16)();
        Object::AllocateAndAssignInstanceID(probe);
        ids.push_back(probe->GetInstanceID());
    }
    BatchDeleteObjectInternal(ids.data(), kObjects);
    PooledSet mine;
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < 64; ++i)
            mine.insert(i);
        mine.clear();
    }
    CleanupBatchDelete();
    EXPECT_EQ(kObjects, m_Log.destroyed.load());
    for (int i = 0; i < 1000; ++i)
        mine.insert(i);
    EXPECT_EQ(1000u, mine.size());
}

INSTANTIATE_TEST_SUITE_P(ThreadedAndInline, BatchDeleteTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Threaded" : "WithoutThread"; });
