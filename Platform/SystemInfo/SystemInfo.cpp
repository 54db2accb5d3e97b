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
    // The processors this process may run on: a container or a pinned process
    // sees fewer than the machine has online.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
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
