#include <cstdint>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"

namespace
{
    const int kPushCount = 1000000;
    const int kMapCount = 100000;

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
