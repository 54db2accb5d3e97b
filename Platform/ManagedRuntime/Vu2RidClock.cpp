// The system clock behind the runtime clock, and its replacement.

#include "Platform/ManagedRuntime/Vu2RidClock.h"

#include <atomic>
#include <ctime>

namespace
{
    // Ticks from 0001-01-01 to 1970-01-01.
    constexpr int64_t kUnixEpochTicks = 621355968000000000;

    int64_t SystemUtcNowTicks()
    {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
    }

    int64_t SystemMonotonicMilliseconds()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    const Vu2Rid::RuntimeClock s_SystemClock = {&SystemUtcNowTicks, &SystemMonotonicMilliseconds};
    std::atomic<const Vu2Rid::RuntimeClock*> s_Clock{&s_SystemClock};
}

namespace Vu2Rid
{
    void SetRuntimeClock(const RuntimeClock* clock) { s_Clock.store(clock != nullptr ? clock : &s_SystemClock, std::memory_order_release); }
    int64_t ClockUtcNowTicks() { return s_Clock.load(std::memory_order_acquire)->utcNowTicks(); }
    int64_t ClockMonotonicMilliseconds() { return s_Clock.load(std::memory_order_acquire)->monotonicMilliseconds(); }
    bool ClockDefaultRandomSeed(int32_t& seed)
    {
        const RuntimeClock* clock = s_Clock.load(std::memory_order_acquire);
        if (clock->defaultRandomSeed == nullptr)
            return false;
        seed = clock->defaultRandomSeed();
        return true;
    }
}
