// The render lists' sort of 100,000 forward pass records with the opaque
// order, jobs run on the calling thread (a job system without workers), against std::sort
// with the same comparator. Both copy the same shuffled input first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Camera/RenderLoops/QSortMTTestSupport.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"

using namespace QSortMTTestSupport;

namespace
{
    const int kRecords = 100000;

    // One processor: the job system has no workers and the fence's wait runs the jobs.
    void EnsureJobSystemWithoutWorkers()
    {
        static const bool created = [] {
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            return true;
        }();
        (void)created;
    }

    const std::vector<PassRecord>& Input()
    {
        static const std::vector<PassRecord> records = MakeRecords(kRecords, kRandom);
        return records;
    }
}

static void BM_QSortMT(benchmark::State& state)
{
    EnsureJobSystemWithoutWorkers();
    if (GetJobQueueThreadCount() != 0)
    {
        state.SkipWithError("the job system has workers: the jobs would not run on the calling thread");
        return;
    }
    const std::vector<PassRecord>& input = Input();
    std::vector<PassRecord> records(input.size());
    for (auto _ : state)
    {
        std::memcpy(records.data(), input.data(), input.size() * sizeof(PassRecord));
        JobFence fence;
        qsort_internal::QSortMT(records.data(), records.data() + records.size(), ForwardSorter(), fence);
        SyncFence(fence);
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_QSortMT)->Unit(benchmark::kMillisecond);

static void BM_QSortMT_Baseline(benchmark::State& state)
{
    const std::vector<PassRecord>& input = Input();
    std::vector<PassRecord> records(input.size());
    for (auto _ : state)
    {
        std::memcpy(records.data(), input.data(), input.size() * sizeof(PassRecord));
        std::sort(records.begin(), records.end(), ForwardSorter());
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_QSortMT_Baseline)->Unit(benchmark::kMillisecond);
