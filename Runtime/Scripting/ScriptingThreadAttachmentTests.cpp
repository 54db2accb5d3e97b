#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    // A worker that runs the steps it is handed, one at a time, and sleeps between them.
    class Worker
    {
    public:
        Worker() : m_Thread([this] { Loop(); }) {}
        ~Worker()
        {
            Run(nullptr);
            m_Thread.join();
        }
        // Runs the step on the worker and waits for it; null ends the worker.
        void Run(std::function<void()> step)
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Step = step ? step : [this] { m_Done = true; };
            m_HasStep = true;
            m_Wake.notify_all();
            m_Wake.wait(lock, [this] { return !m_HasStep; });
        }
        ThreadId Attach()
        {
            ThreadId id{};
            Run([&] { id = AttachScriptingThread(scripting_domain_get()); });
            return id;
        }
        bool Detach()
        {
            bool had = false;
            Run([&] { had = DetachScriptingThread(scripting_thread_current()); });
            return had;
        }
        bool IsAttached()
        {
            bool attached = false;
            Run([&] { attached = scripting_thread_current() != nullptr; });
            return attached;
        }

    private:
        void Loop()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            while (!m_Done)
            {
                m_Wake.wait(lock, [this] { return m_HasStep; });
                m_Step();
                m_HasStep = false;
                m_Wake.notify_all();
            }
        }
        std::mutex m_Mutex;
        std::condition_variable m_Wake;
        std::function<void()> m_Step;
        bool m_HasStep = false;
        bool m_Done = false;
        std::thread m_Thread;
    };

    class ScriptingThreadAttachmentTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Vu2Rid::StartRuntimeForTests(); }
    };
}

TEST_F(ScriptingThreadAttachmentTest, AFifthThread_GetsZeroAndStaysUnattached_UntilAnEntryIsFreed)
{
    Worker workers[5];
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NE(ThreadId(), workers[i].Attach()) << i;
        EXPECT_TRUE(workers[i].IsAttached()) << i;
    }
    EXPECT_EQ(ThreadId(), workers[4].Attach());
    EXPECT_FALSE(workers[4].IsAttached());
    EXPECT_FALSE(workers[4].Detach()) << "it holds no entry";

    EXPECT_TRUE(workers[0].Detach());
    EXPECT_FALSE(workers[0].IsAttached());
    EXPECT_NE(ThreadId(), workers[4].Attach()) << "the freed entry is reused";
    EXPECT_TRUE(workers[4].IsAttached());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(workers[i].Detach()) << i;
}

TEST_F(ScriptingThreadAttachmentTest, AThreadAttachedTwiceAndDetachedOnce_StaysAttached_EvenWithAFreeEntryBeforeItsOwn)
{
    Worker first, second;
    ASSERT_NE(ThreadId(), first.Attach());
    ASSERT_NE(ThreadId(), second.Attach());
    // The first entry is free again, before the second thread's own.
    ASSERT_TRUE(first.Detach());

    EXPECT_NE(ThreadId(), second.Attach());
    EXPECT_TRUE(second.Detach());
    EXPECT_TRUE(second.IsAttached()) << "one attachment is still counted";
    EXPECT_TRUE(second.Detach());
    EXPECT_FALSE(second.IsAttached());
    EXPECT_FALSE(second.Detach());
}
