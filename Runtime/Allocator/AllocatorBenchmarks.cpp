// Allocation paths against the system heap, each pair in one process.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    // A fixed spread of request sizes from 16 to 4096 bytes.
    const int kBatch = 64;
    struct Sizes
    {
        size_t size[kBatch];
        Sizes()
        {
            uint32_t state = 12345;
            for (int i = 0; i < kBatch; ++i)
            {
                state = state * 1664525u + 1013904223u;
                size[i] = 16 + (state >> 8) % (4096 - 16 + 1);
            }
        }
    };
    const Sizes s_Sizes;
}

// A batch of blocks alive together, released in allocation order.
static void BM_MallocInternal(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = malloc_internal(s_Sizes.size[i], 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            free_alloc_internal(blocks[i], kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocInternal);

static void BM_MallocInternal_Baseline(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(s_Sizes.size[i]);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocInternal_Baseline);

// A wave of 20,000 small blocks alive together through the global operators
// (whose allocator records every block for its ownership test), then all
// released: the pattern of a loader producing and later dropping objects.
namespace
{
    const int kWave = 20000;
    size_t WaveSize(int i) { return s_Sizes.size[i % kBatch] / 8; }
}

static void BM_GlobalNewDeleteWave(benchmark::State& state)
{
    std::vector<void*> blocks(kWave);
    for (auto _ : state)
    {
        for (int i = 0; i < kWave; ++i)
            blocks[i] = ::operator new(WaveSize(i));
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kWave; ++i)
            ::operator delete(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kWave);
}
BENCHMARK(BM_GlobalNewDeleteWave);

static void BM_GlobalNewDeleteWave_Baseline(benchmark::State& state)
{
    std::vector<void*> blocks(kWave);
    for (auto _ : state)
    {
        for (int i = 0; i < kWave; ++i)
            blocks[i] = std::malloc(WaveSize(i));
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kWave; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kWave);
}
BENCHMARK(BM_GlobalNewDeleteWave_Baseline);

// Scratch memory used LIFO on the main thread: released newest first.
static void BM_TempAlloc(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = malloc_internal(s_Sizes.size[i], 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch; i-- > 0;)
            free_alloc_internal(blocks[i], kMemTempAlloc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TempAlloc);

static void BM_TempAlloc_Baseline(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(s_Sizes.size[i]);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch; i-- > 0;)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TempAlloc_Baseline);

// Job scratch memory from eight threads at once: a few pieces per job, released after it.
static void BM_JobTempAlloc8Threads(benchmark::State& state)
{
    const int kPerJob = 4;
    void* blocks[kPerJob];
    int offset = state.thread_index() * kPerJob;
    for (auto _ : state)
    {
        for (int i = 0; i < kPerJob; ++i)
            blocks[i] = malloc_internal(s_Sizes.size[(offset + i) % kBatch], 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kPerJob; ++i)
            free_alloc_internal(blocks[i], kMemTempJobAlloc);
    }
    state.SetItemsProcessed(state.iterations() * kPerJob);
}
BENCHMARK(BM_JobTempAlloc8Threads)->Threads(8)->UseRealTime();

static void BM_JobTempAlloc8Threads_Baseline(benchmark::State& state)
{
    const int kPerJob = 4;
    void* blocks[kPerJob];
    int offset = state.thread_index() * kPerJob;
    for (auto _ : state)
    {
        for (int i = 0; i < kPerJob; ++i)
            blocks[i] = std::malloc(s_Sizes.size[(offset + i) % kBatch]);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kPerJob; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kPerJob);
}
BENCHMARK(BM_JobTempAlloc8Threads_Baseline)->Threads(8)->UseRealTime();
