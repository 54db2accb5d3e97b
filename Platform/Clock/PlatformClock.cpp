#include "Platform/Clock/PlatformClock.h"

#include <cmath>
#include <mutex>
#include <time.h>

namespace
{
    class SystemTimeSource : public TimeSource
    {
    public:
        uint64_t GetTicks() override
        {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        }
        bool GetTimebase(uint32_t& numerator, uint32_t& denominator) override
        {
            numerator = 1;
            denominator = 1;
            return true;
        }
    };

    SystemTimeSource s_SystemSource;
    std::atomic<TimeSource*> s_Source{ &s_SystemSource };

    // The start of GetTimeSinceStartup, taken at its first call after start-up
    // or after a source change.
    struct StartupClock
    {
        std::mutex lock;
        std::atomic<bool> started{ false };
        uint64_t startTicks = 0;
        double factor = 0.0;
    };
    StartupClock s_Startup;
}

bool ManualTimeSource::GetTimebase(uint32_t& numerator, uint32_t& denominator)
{
    if (m_TimebaseFails)
        return false;
    numerator = m_Numerator;
    denominator = m_Denominator;
    return true;
}

void ManualTimeSource::AdvanceSeconds(double seconds)
{
    if (!(seconds > 0.0))
        return;
    const double ticks = seconds * 1e9 * (double)m_Denominator / (double)m_Numerator;
    AdvanceTicks((uint64_t)std::llround(ticks));
}

uint64_t GetMonotonicTicks()
{
    return s_Source.load(std::memory_order_acquire)->GetTicks();
}

uint64_t TimeToNanoseconds(uint64_t ticks)
{
    uint32_t numerator = 0, denominator = 1;
    if (!s_Source.load(std::memory_order_acquire)->GetTimebase(numerator, denominator) || denominator == 0)
        return 0;
    if (numerator == denominator)
        return ticks;
    return (uint64_t)((unsigned __int128)ticks * numerator / denominator);
}

double GetTimeSinceStartup()
{
    TimeSource* source = s_Source.load(std::memory_order_acquire);
    if (!s_Startup.started.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> guard(s_Startup.lock);
        if (!s_Startup.started.load(std::memory_order_relaxed))
        {
            uint32_t numerator = 0, denominator = 0;
            s_Startup.factor = source->GetTimebase(numerator, denominator) && denominator != 0
                                   ? (double)numerator * 1e-9 / (double)denominator
                                   : 0.0;
            s_Startup.startTicks = source->GetTicks();
            s_Startup.started.store(true, std::memory_order_release);
        }
    }
    return (double)(source->GetTicks() - s_Startup.startTicks) * s_Startup.factor;
}

void SetTimeSource(TimeSource* source)
{
    std::lock_guard<std::mutex> guard(s_Startup.lock);
    s_Source.store(source != nullptr ? source : &s_SystemSource, std::memory_order_release);
    s_Startup.started.store(false, std::memory_order_release);
}
