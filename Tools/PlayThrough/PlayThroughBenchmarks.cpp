// A frame of the game during a held run: the engine started through its
// entry points on the built game data, as the player starts it, then one
// tick each (UI events, input, ZuvevPlayerLoop) with the screen held,
// against the 2D world's fixed steps those frames take, alone.
#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Allocator/HeapAllocationCount.h"
#include "Tools/PlayThrough/HeadlessGame.h"

using namespace HeadlessPlay;

namespace
{
    // The fixed steps per frame of the measured frames, for the baseline.
    double s_StepsPerFrame = 0.0;
}

static void BM_HeadlessGameFrame(benchmark::State& state)
{
    HeadlessGame& game = StartedGame();
    game.HoldARun();
    if (!game.playing)
    {
        state.SkipWithError("the game did not start a held run");
        return;
    }
    const uint64_t allocations = vu2rid_gc_allocation_count();
    const uint64_t heapAllocations = GetHeapAllocationCountOnThisThread();
    const long steps = s_Physics2DSteps;
    for (auto _ : state)
        game.Frame();
    s_StepsPerFrame = double(s_Physics2DSteps - steps) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
    state.counters["heap_allocations_per_frame"] = double(GetHeapAllocationCountOnThisThread() - heapAllocations) / double(state.iterations());
    state.counters["fixed_steps_per_frame"] = s_StepsPerFrame;
    // 1 when every measured frame was one of the held run.
    state.counters["still_playing"] = game.State() == Game::kGameStatePlaying ? 1.0 : 0.0;
}
// The shortest held run of the game's data lasts about 300 frames: 240 of them.
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

// The same frames' 2D fixed steps alone, through the loop's 2D slot.
static void BM_HeadlessGameFrame_Baseline(benchmark::State& state)
{
    HeadlessGame& game = StartedGame();
    // Before any measured frames (the repetitions interleave), the steps of
    // 60 held frames.
    if (s_StepsPerFrame <= 0.0)
    {
        game.HoldARun();
        const long steps = s_Physics2DSteps;
        game.Frames(60);
        s_StepsPerFrame = game.playing ? double(s_Physics2DSteps - steps) / 60.0 : 0.0;
    }
    if (!game.playing || s_StepsPerFrame <= 0.0)
    {
        state.SkipWithError("no measured frames of a held run");
        return;
    }
    double owed = 0.0;
    for (auto _ : state)
    {
        for (owed += s_StepsPerFrame; owed >= 1.0; owed -= 1.0)
            s_Physics2DFixedUpdate();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessGameFrame_Baseline)->Unit(benchmark::kMicrosecond);
