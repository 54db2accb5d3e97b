#include "Classes/HeadlessScriptClock.h"

#include <atomic>

#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/Clock/PlatformClock.h"

namespace
{
    // A fixed date, so that script clocks repeat from run to run.
    constexpr int64_t kScriptEpochTicks = 637800000000000000LL;

    int64_t VirtualUtcNowTicks() { return kScriptEpochTicks + int64_t(GetTimeSinceStartup() * 1e7); }
    int64_t VirtualMilliseconds() { return int64_t(GetTimeSinceStartup() * 1000.0); }

    std::atomic<uint64_t> s_ScriptSeedState{0};
    int32_t NextScriptRandomSeed()
    {
        uint64_t z = s_ScriptSeedState.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<int32_t>(static_cast<uint32_t>(z ^ (z >> 31)));
    }

    const Vu2Rid::RuntimeClock s_ScriptClock = {&VirtualUtcNowTicks, &VirtualMilliseconds, &NextScriptRandomSeed};
}

void InstallHeadlessScriptClock(uint64_t seed)
{
    s_ScriptSeedState.store(seed, std::memory_order_relaxed);
    Vu2Rid::SetRuntimeClock(&s_ScriptClock);
}

void RemoveHeadlessScriptClock() { Vu2Rid::SetRuntimeClock(nullptr); }
