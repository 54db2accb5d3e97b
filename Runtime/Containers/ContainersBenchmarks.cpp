#include <cstdint>
#include <malloc.h>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"

namespace
{
    const int kPushCount = 1000000;
    const int kMapCount = 100000;

    // The push pair measures pushing, not the system heap's policy: left alone,
    // glibc returns the top of its heap after each run (and maps big blocks
    // afresh), so a run pays page faults for 4 MB or not depending on which
    // blocks came before it in the process. A heap that keeps its memory gives
    // both sides the same warm memory.
    const bool s_WarmHeap = mallopt(M_MMAP_THRESHOLD, 64 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;

    // Nanoseconds per push: the benchmark's time over the pushes, scaled to ns.
    benchmark::Counter NanosecondsPerPush(benchmark::State& state)
    {
        return benchmark::Counter((double)state.iterations() * kPushCount * 1e-9,
                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Deterministic keys with duplicates, in no particular order.
    std::vector<uint32_t> MakeKeys()
    {
        std::vector<uint32_t> keys(kMapCount);
        uint32_t state = 12345;
        for (uint32_t& key : keys)
        {
            state = state * 1664525u + 1013904223u;
            key = state % (kMapCount * 4);
        }
        return keys;
    }
}

static void BM_DynamicArrayPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        dynamic_array<int> a(kMemDynamicArray);
        for (int i = 0; i < kPushCount; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPushCount);
    state.counters["ns_per_push"] = NanosecondsPerPush(state);
}
BENCHMARK(BM_DynamicArrayPushBack);

static void BM_DynamicArrayPushBack_Baseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<int> v;
        for (int i = 0; i < kPushCount; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPushCount);
    state.counters["ns_per_push"] = NanosecondsPerPush(state);
}
BENCHMARK(BM_DynamicArrayPushBack_Baseline);

static void BM_VectorMapBulkLoad(benchmark::State& state)
{
    const std::vector<uint32_t> keys = MakeKeys();
    for (auto _ : state)
    {
        vector_map<uint32_t, uint32_t> map;
        map.reserve(keys.size());
        for (uint32_t key : keys)
            map.push_unsorted(key, key);
        map.sort_clear_duplicates();
        benchmark::DoNotOptimize(map.begin());
    }
    state.SetItemsProcessed(state.iterations() * kMapCount);
}
BENCHMARK(BM_VectorMapBulkLoad);

static void BM_VectorMapBulkLoad_Baseline(benchmark::State& state)
{
    const std::vector<uint32_t> keys = MakeKeys();
    for (auto _ : state)
    {
        std::map<uint32_t, uint32_t> map;
        for (uint32_t key : keys)
            map.insert(std::make_pair(key, key));
        benchmark::DoNotOptimize(map.begin());
    }
    state.SetItemsProcessed(state.iterations() * kMapCount);
}
BENCHMARK(BM_VectorMapBulkLoad_Baseline);
