#include "Platform/Semaphore/PlatformWaitOnAddress.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the futex word is the atomic itself");

namespace
{
    long Futex(const std::atomic<uint32_t>& word, int operation, uint32_t value, const timespec* timeout)
    {
        // The word is private to this process.
        return syscall(SYS_futex, reinterpret_cast<const uint32_t*>(&word), operation | FUTEX_PRIVATE_FLAG, value, timeout,
                       nullptr, 0);
    }
}

bool PlatformWaitOnAddress(const std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs)
{
    timespec timeout;
    timespec* bound = nullptr;
    if (timeoutNs >= 0)
    {
        timeout.tv_sec = (time_t)(timeoutNs / 1000000000);
        timeout.tv_nsec = (long)(timeoutNs % 1000000000);
        bound = &timeout;
    }
    // A relative time-out: FUTEX_WAIT measures it on the monotonic clock.
    if (Futex(word, FUTEX_WAIT, expected, bound) == 0)
        return true;
    return errno != ETIMEDOUT;
}

void PlatformWakeByAddress(const std::atomic<uint32_t>& word, int count)
{
    Futex(word, FUTEX_WAKE, count < 0 ? (uint32_t)INT_MAX : (uint32_t)count, nullptr);
}
