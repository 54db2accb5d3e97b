#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Jobs/MessageLoop.h"

namespace
{
    struct Sink
    {
        std::vector<int> ran;
        int destroyed = 0;
    };

    class RecordJob : public MessageLoopJob
    {
    public:
        RecordJob(Sink* sink, int id, MessageLoop* repostTo = nullptr) : m_Sink(sink), m_Id(id), m_RepostTo(repostTo) {}
        ~RecordJob() override { ++m_Sink->destroyed; }
        void Execute() override
        {
            m_Sink->ran.push_back(m_Id);
            if (m_RepostTo != nullptr)
                m_RepostTo->PostNew<RecordJob>(m_Sink, m_Id + 1000);
        }

    private:
        Sink* m_Sink;
        int m_Id;
        MessageLoop* m_RepostTo;
    };

    struct CountJob : MessageLoopJob
    {
        explicit CountJob(std::atomic<int>* counter) : counter(counter) {}
        void Execute() override { counter->fetch_add(1); }
        std::atomic<int>* counter;
    };
}

TEST(MessageLoop, ExecuteQueuedJobs_RunsPostedJobsInOrderAndDestroysThem)
{
    MessageLoop loop;
    Sink sink;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(loop.PostNew<RecordJob>(&sink, i));
    loop.PostNew<RecordJob>(&sink, 5, &loop);  // posts one more while running
    loop.ExecuteQueuedJobs();
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4, 5, 1005 }), sink.ran);
    EXPECT_EQ(7, sink.destroyed);
    loop.ExecuteQueuedJobs();
    EXPECT_EQ(7u, sink.ran.size());
}

TEST(MessageLoop, FreshLoop_UsesItsEightSpareNodesAndKeepsEveryNodeForReuse)
{
    uint64_t before = GetJobSystemAllocationCount();
    MessageLoop loop;
    EXPECT_EQ(before + 1 + 1 + 8, GetJobSystemAllocationCount());  // stack, queue dummy, spares

    Sink sink;
    uint64_t posted = GetJobSystemAllocationCount();
    for (int i = 0; i < 20; ++i)
        loop.PostNew<RecordJob>(&sink, i);
    EXPECT_EQ(posted + 12, GetJobSystemAllocationCount());
    loop.ExecuteQueuedJobs();

    // 20 nodes are spare now (the queue keeps one as its dummy): 20 more posts
    // allocate none, the 21st one node.
    posted = GetJobSystemAllocationCount();
    for (int i = 0; i < 20; ++i)
        loop.PostNew<RecordJob>(&sink, i);
    EXPECT_EQ(posted, GetJobSystemAllocationCount());
    loop.PostNew<RecordJob>(&sink, 20);
    EXPECT_EQ(posted + 1, GetJobSystemAllocationCount());
    loop.ExecuteQueuedJobs();
    EXPECT_EQ(41u, sink.ran.size());
}

TEST(MessageLoop, PostsFromManyThreads_AllRunOnTheMainThread)
{
    MessageLoop loop;
    std::atomic<int> counter(0);
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                loop.PostNew<CountJob>(&counter);
        });
    int rounds = 0;
    while (counter.load() < 4000 && rounds < 1000000)
    {
        loop.ExecuteQueuedJobs();
        ++rounds;
    }
    for (std::thread& poster : posters)
        poster.join();
    loop.ExecuteQueuedJobs();
    EXPECT_EQ(4000, counter.load());
}

TEST(MessageLoop, Singleton_ExistsWhileTheRuntimeRuns)
{
    ASSERT_NE(nullptr, GetMessageLoop());
    std::atomic<int> counter(0);
    GetMessageLoop()->PostNew<CountJob>(&counter);
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(1, counter.load());
}
