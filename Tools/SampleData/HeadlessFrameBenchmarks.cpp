// One headless player frame over 1,000 moving script objects and 100
// coroutines yielding null, against the same script calls made directly.
#include <benchmark/benchmark.h>

#include <string>

#include "Tools/SampleData/HeadlessScriptScene.h"

namespace
{
    // Made once and kept for the process (both benchmarks run over it).
    HeadlessScriptScene& Scene()
    {
        static HeadlessScriptScene* scene = new HeadlessScriptScene();
        return *scene;
    }
}

// A whole frame: rendering on, the null device, every step of the loop.
static void BM_HeadlessFrame(benchmark::State& state)
{
    HeadlessScriptScene& scene = Scene();
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Only the scripts' part of a frame: the clock and the frame count move (the
// null yields wait for the next frame), then the Update calls and the
// resumptions of the frame pass.
static void BM_HeadlessFrame_Baseline(benchmark::State& state)
{
    HeadlessScriptScene& scene = Scene();
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        scene.clock.AdvanceSeconds(HeadlessScriptScene::kFrameSeconds);
        GetTimeManager().Update();
        GetBehaviourManager().Update();
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame_Baseline)->Unit(benchmark::kMicrosecond);
