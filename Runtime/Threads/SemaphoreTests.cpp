#include <gtest/gtest.h>

#include <thread>

#include "Platform/Semaphore/Testing/SemaphoreContract.h"
#include "Runtime/Threads/Semaphore.h"

TEST(Semaphore, StoredSignals_LetThatManyWaitsPassWithoutBlocking)
{
    Semaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    ExpectWaitsPassOnStoredSignals(semaphore, 3);
}

TEST(Semaphore, Reset_DropsStoredSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    // A stored signal surviving the reset would let the waiter through at once.
    ExpectWaiterReturnsOnlyAfterSignal(semaphore);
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
