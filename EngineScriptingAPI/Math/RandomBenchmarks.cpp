// Random.Range as script code calls it (the wrapper, then its internal call
// through the kept pointer, on the shared state) against one inline
// xorshift128 draw with the same arithmetic on a local state.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "EngineScriptingAPI/Math/Random.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

static void BM_RandomRange(benchmark::State& state)
{
    static const bool s_Started = (Vu2Rid::StartRuntimeForTests(), RegisterAllInternalCalls(), true);
    (void)s_Started;
    GetScriptingRand().Seed(1);
    ZuvevEngine::Random::Range(0.0F, 1.0F);   // the first call looks the binding up
    for (auto _ : state)
        benchmark::DoNotOptimize(ZuvevEngine::Random::Range(-5.0F, 5.0F));
}
BENCHMARK(BM_RandomRange);

static void BM_RandomRange_Baseline(benchmark::State& state)
{
    uint32_t x = 1, y = 1812433254U, z = 1900727105U, w = 1208447044U;
    for (auto _ : state)
    {
        const uint32_t s = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ (s ^ (s >> 8));
        const float u = (float)(w & 0x7FFFFFU) * 1.19209304e-7F;
        benchmark::DoNotOptimize(u * -5.0F + (1.0F - u) * 5.0F);
    }
}
BENCHMARK(BM_RandomRange_Baseline);
