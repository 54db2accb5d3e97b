#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Semaphore/PlatformSemaphore.h"

namespace
{
    // Waits up to a generous bound for the flag: a wait that blocks for good
    // fails the test here instead of hanging it.
    bool BecomesTrue(const std::atomic<bool>& flag)
    {
        for (int i = 0; i < 10000 && !flag.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return flag.load();
    }

    // A waiter returns only after a Signal: not within 20 ms before it, and
    // promptly after it.
    void ExpectWaiterReturnsOnlyAfterSignal(PlatformSemaphore& semaphore)
    {
        std::atomic<bool> passed{false};
        std::thread waiter([&] {
            semaphore.WaitForSignal();
            passed = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(passed.load());
        semaphore.Signal();
        EXPECT_TRUE(BecomesTrue(passed));
        if (!passed.load())
            semaphore.Signal();
        waiter.join();
    }
}

TEST(PlatformSemaphore, CreatedWithCountZero)
{
    PlatformSemaphore semaphore;
    semaphore.Create();
    ExpectWaiterReturnsOnlyAfterSignal(semaphore);
    semaphore.Destroy();
}

TEST(PlatformSemaphore, ResetDropsStoredSignals)
{
    PlatformSemaphore semaphore;
    semaphore.Create();
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    ExpectWaiterReturnsOnlyAfterSignal(semaphore);
    semaphore.Destroy();
}

TEST(PlatformSemaphore, StoredSignalsLetThatManyWaitsPass)
{
    PlatformSemaphore semaphore;
    semaphore.Create();
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i)
            semaphore.WaitForSignal();
        passed = true;
    });
    EXPECT_TRUE(BecomesTrue(passed));
    if (!passed.load())
        for (int i = 0; i < 3; ++i)
            semaphore.Signal();
    waiter.join();
    // The three signals are used up: a fourth wait blocks until signalled.
    ExpectWaiterReturnsOnlyAfterSignal(semaphore);
    semaphore.Destroy();
}
