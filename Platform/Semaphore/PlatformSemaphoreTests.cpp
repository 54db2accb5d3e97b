#include <gtest/gtest.h>

#include "Platform/Semaphore/PlatformSemaphore.h"
#include "Platform/Semaphore/Testing/SemaphoreContract.h"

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
    ExpectWaitsPassOnStoredSignals(semaphore, 3);
    // The three signals are used up: a fourth wait blocks until signalled.
    ExpectWaiterReturnsOnlyAfterSignal(semaphore);
    semaphore.Destroy();
}
