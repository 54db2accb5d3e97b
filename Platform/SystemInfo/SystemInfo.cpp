#include "Platform/SystemInfo/SystemInfo.h"

#include <atomic>
#include <sched.h>
#include <unistd.h>

namespace
{
    std::atomic<int> s_ProcessorCountOverride{0};
}

int ZuvevDeviceCPUCount()
{
    // Asked once: the count is kept for the process.
    static std::atomic<int> s_Count{0};
    const int kept = s_Count.load(std::memory_order_relaxed);
    if (kept > 0)
        return kept;
    // The processors this process may run on: a container or a pinned process
    // sees fewer than the machine has online.
    int count = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        count = CPU_COUNT(&allowed);
    if (count <= 0)
    {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        count = online > 0 ? static_cast<int>(online) : 0;
    }
    if (count <= 0)
        return 1;
    s_Count.store(count, std::memory_order_relaxed);
    return count;
}

namespace systeminfo
{
    int GetProcessorCount()
    {
        const int overridden = s_ProcessorCountOverride.load(std::memory_order_relaxed);
        return overridden > 0 ? overridden : ZuvevDeviceCPUCount();
    }

    int GetPhysicalProcessorCount()
    {
        return GetProcessorCount();
    }

    void SetProcessorCountOverride(int count)
    {
        s_ProcessorCountOverride.store(count > 0 ? count : 0, std::memory_order_relaxed);
    }
}
