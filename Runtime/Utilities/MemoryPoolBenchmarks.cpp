#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Runtime/Utilities/MemoryPool.h"

namespace
{
    const int kBlockSize = 32;
    const int kBlockCount = 4096;
}

// Allocate a batch of blocks, then free them all, as node containers do.
static void BM_MemoryPoolAllocateFree(benchmark::State& state)
{
    MemoryPool pool(false, "bench", kBlockSize, 32 * 1024);
    void* blocks[kBlockCount];
    for (auto _ : state)
    {
        for (int i = 0; i < kBlockCount; ++i)
            blocks[i] = pool.Allocate();
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBlockCount; ++i)
            pool.Deallocate(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBlockCount);
}
BENCHMARK(BM_MemoryPoolAllocateFree);

static void BM_MemoryPoolAllocateFree_Baseline(benchmark::State& state)
{
    void* blocks[kBlockCount];
    for (auto _ : state)
    {
        for (int i = 0; i < kBlockCount; ++i)
            blocks[i] = std::malloc(kBlockSize);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBlockCount; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBlockCount);
}
BENCHMARK(BM_MemoryPoolAllocateFree_Baseline);
