#pragma once
// Processor counts of the device. Any thread.

// The logical processors this process may run on (at least 1).
int ZuvevDeviceCPUCount();

namespace systeminfo
{
    // Logical processors: the device count, or the test override when one is set.
    int GetProcessorCount();
    // Processor cores; on this platform the same value as GetProcessorCount.
    int GetPhysicalProcessorCount();

    // For tests that need a given machine size (a single core, a very large
    // machine): counts above 0 replace the device count, 0 removes the override.
    void SetProcessorCountOverride(int count);
}
