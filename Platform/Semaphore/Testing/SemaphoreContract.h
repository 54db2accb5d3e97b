#pragma once
// For tests (header only): checks of the counting-semaphore contract on any
// type with WaitForSignal and Signal, so PlatformSemaphore and the Semaphore
// over it are held to the same checks. A wait that blocks for good fails the
// check instead of hanging the test.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// Waits up to about ten seconds for the flag.
inline bool BecomesTrue(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 10000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

// That many waits pass at once on signals already stored.
template<typename SemaphoreType>
void ExpectWaitsPassOnStoredSignals(SemaphoreType& semaphore, int waits)
{
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        for (int i = 0; i < waits; ++i)
            semaphore.WaitForSignal();
        passed = true;
    });
    EXPECT_TRUE(BecomesTrue(passed));
    if (!passed.load())
        for (int i = 0; i < waits; ++i)
            semaphore.Signal();
    waiter.join();
}

// A waiter returns only after a Signal: not within 20 ms before it, and
// promptly after it.
template<typename SemaphoreType>
void ExpectWaiterReturnsOnlyAfterSignal(SemaphoreType& semaphore)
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
