#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

TEST(Semaphore, StoredSignals_LetThatManyWaitsPassWithoutBlocking)
{
    Semaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i)
            semaphore.WaitForSignal();
        passed = true;
    });
    // A blocked wait fails here rather than hanging the test.
    for (int i = 0; i < 10000 && !passed; ++i)
        Thread::Sleep(0.001);
    EXPECT_TRUE(passed);
    if (!passed)
        for (int i = 0; i < 3; ++i)
            semaphore.Signal();
    waiter.join();
}

TEST(Semaphore, Reset_DropsStoredSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        passed = true;
    });
    // A stored signal surviving the reset would let the waiter through now.
    Thread::Sleep(0.02);
    EXPECT_FALSE(passed);
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed);
}

TEST(Semaphore, PingPong_HandsTurnsBetweenThreadsInOrder)
{
    const int kRounds = 500;
    Semaphore ping;
    Semaphore pong;
    int turn = 0;
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            ping.WaitForSignal();
            EXPECT_EQ(2 * i + 1, turn);
            ++turn;
            pong.Signal();
        }
    });
    for (int i = 0; i < kRounds; ++i)
    {
        EXPECT_EQ(2 * i, turn);
        ++turn;
        ping.Signal();
        pong.WaitForSignal();
    }
    other.join();
    EXPECT_EQ(2 * kRounds, turn);
}
