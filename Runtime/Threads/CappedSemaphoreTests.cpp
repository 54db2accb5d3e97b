#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/Thread.h"

TEST(CappedSemaphore, SignalsBeyondTheCap_AreDropped)
{
    CappedSemaphore semaphore(2);
    for (int i = 0; i < 5; ++i)
        semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        passed = true;
    });
    // Only two signals were stored: the third wait must sleep.
    Thread::Sleep(0.02);
    EXPECT_FALSE(passed);
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed);
}

TEST(CappedSemaphore, SleepingWaiters_AreEachWokenByOneSignal)
{
    // Cap 0 stores nothing: every signal that has an effect wakes a sleeper.
    const int kWaiters = 3;
    CappedSemaphore semaphore(0);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
    {
        waiters.emplace_back([&] {
            semaphore.WaitForSignal();
            ++woken;
        });
    }
    // Signals sent before a waiter arrives are dropped, so keep signalling.
    while (woken < kWaiters)
    {
        semaphore.Signal();
        std::this_thread::yield();
    }
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(kWaiters, woken);
}

TEST(CappedSemaphore, ManyProducersAndConsumers_NeverLoseAWakeUp)
{
    const int kConsumers = 4;
    const int kWaitsEach = 300;
    CappedSemaphore semaphore(kConsumers);
    std::atomic<int> finished{0};
    std::atomic<int> passes{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kConsumers; ++i)
    {
        threads.emplace_back([&] {
            for (int n = 0; n < kWaitsEach; ++n)
            {
                semaphore.WaitForSignal();
                ++passes;
            }
            ++finished;
        });
    }
    for (int i = 0; i < 2; ++i)
    {
        threads.emplace_back([&] {
            while (finished < kConsumers)
            {
                semaphore.Signal();
                std::this_thread::yield();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kConsumers * kWaitsEach, passes);
}
