#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Threads/Mutex.h"

namespace
{
    bool TryLockFromOtherThread(Mutex& mutex)
    {
        bool taken = false;
        std::thread other([&] {
            taken = mutex.TryLock();
            if (taken)
                mutex.Unlock();
        });
        other.join();
        return taken;
    }
}

TEST(Mutex, LockedTwiceByOwner_StaysHeldUntilTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(TryLockFromOtherThread(mutex));
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromOtherThread(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromOtherThread(mutex));
}

TEST(Mutex, AutoLock_HoldsForItsScopeOnly)
{
    Mutex mutex;
    {
        Mutex::AutoLock lock(mutex);
        EXPECT_FALSE(TryLockFromOtherThread(mutex));
        Mutex::AutoLock nested(mutex);
    }
    EXPECT_TRUE(TryLockFromOtherThread(mutex));
}

TEST(Mutex, AutoLock_SerializesUpdatesFromManyThreads)
{
    const int kThreads = 4;
    const int kIncrements = 20000;
    Mutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i)
            {
                Mutex::AutoLock lock(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kThreads * kIncrements, counter);
}
