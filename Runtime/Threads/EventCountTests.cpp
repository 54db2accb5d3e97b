#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/Semaphore/PlatformWaitOnAddress.h"
#include "Runtime/Threads/EventCount.h"

namespace
{
    // Counts the sleeps event counts start, then sleeps for real.
    std::atomic<int> s_Sleeps{ 0 };
    bool CountingSleep(const std::atomic<uint32_t>& epoch, uint32_t ticket, int64_t timeoutNs)
    {
        s_Sleeps.fetch_add(1);
        return PlatformWaitOnAddress(epoch, ticket, timeoutNs);
    }

    class EventCountTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Sleeps = 0;
            EventCount::SetSleepFunction(CountingSleep);
        }
        void TearDown() override { EventCount::SetSleepFunction(nullptr); }
    };
}

TEST_F(EventCountTest, ANotifyBetweenPrepareAndWait_EndsTheWaitWithoutSleeping)
{
    EventCount events;
    const EventCount::Ticket ticket = events.PrepareWait();
    events.NotifyOne();
    events.Wait(ticket);
    EXPECT_TRUE(events.WaitFor(ticket, 1000000000));
    events.EndWait();
    EXPECT_EQ(0, s_Sleeps.load());
    EXPECT_EQ(0u, events.GetWaiterCount());
}

TEST_F(EventCountTest, ANotifyWithNobodyRegistered_IsNotStored)
{
    EventCount events;
    events.NotifyAll();
    events.NotifyOne();
    const uint64_t timedOutBefore = EventCount::GetTimedOutWaitCount();
    const EventCount::Ticket ticket = events.PrepareWait();
    EXPECT_FALSE(events.WaitFor(ticket, 1000000));  // 1 ms
    events.EndWait();
    EXPECT_EQ(timedOutBefore + 1, EventCount::GetTimedOutWaitCount());
    EXPECT_GE(s_Sleeps.load(), 1);
}

TEST_F(EventCountTest, ASleepingWaiter_WakesOnTheNotifyOfAnotherThread_AndNoWaitTimesOut)
{
    EventCount events;
    std::atomic<bool> ready{ false };
    const uint64_t timedOutBefore = EventCount::GetTimedOutWaitCount();
    std::thread waiter([&] {
        for (;;)
        {
            const EventCount::Ticket ticket = events.PrepareWait();
            if (ready.load())
            {
                events.EndWait();
                return;
            }
            // A bound far beyond the test's run: reaching it would be a lost wake-up.
            EXPECT_TRUE(events.WaitFor(ticket, 60ull * 1000000000ull));
            events.EndWait();
        }
    });
    while (s_Sleeps.load() == 0)
        std::this_thread::yield();
    ready.store(true);
    events.NotifyOne();
    waiter.join();
    EXPECT_EQ(timedOutBefore, EventCount::GetTimedOutWaitCount());
}

// Producers and consumers hand over every item; a lost wake-up would leave a
// consumer asleep with items queued and the test would hang.
TEST_F(EventCountTest, ManyProducersAndSleepingConsumers_LoseNoWakeUp)
{
    const int kItems = 20000;
    EventCount events;
    std::atomic<int> queued{ 0 };
    std::atomic<int> taken{ 0 };
    std::vector<std::thread> threads;
    for (int c = 0; c < 3; ++c)
        threads.emplace_back([&] {
            for (;;)
            {
                int available = queued.load();
                int mine = taken.load();
                if (mine >= kItems)
                    return;
                if (mine < available)
                {
                    taken.compare_exchange_weak(mine, mine + 1);
                    continue;
                }
                const EventCount::Ticket ticket = events.PrepareWait();
                if (taken.load() < queued.load() || taken.load() >= kItems)
                {
                    events.EndWait();
                    continue;
                }
                events.Wait(ticket);
                events.EndWait();
            }
        });
    for (int p = 0; p < 2; ++p)
        threads.emplace_back([&] {
            for (int i = 0; i < kItems / 2; ++i)
            {
                queued.fetch_add(1);
                events.NotifyOne();
            }
            events.NotifyAll();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kItems, taken.load());
}
