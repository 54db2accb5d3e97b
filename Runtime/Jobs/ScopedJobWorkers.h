#pragma once
// For tests and benchmarks: the job system with this many worker threads for
// the object's lifetime (the processor count is overridden to workers + 1
// while it lives).
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/JobQueue.h"

struct ScopedJobWorkers
{
    explicit ScopedJobWorkers(int workers)
    {
        systeminfo::SetProcessorCountOverride(workers + 1);
        CreateJobSystem();
    }
    ~ScopedJobWorkers()
    {
        DestroyJobSystem();
        systeminfo::SetProcessorCountOverride(0);
    }
    ScopedJobWorkers(const ScopedJobWorkers&) = delete;
    ScopedJobWorkers& operator=(const ScopedJobWorkers&) = delete;
};
