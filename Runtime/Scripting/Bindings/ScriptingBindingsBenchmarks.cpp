#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

namespace
{
    void StartOnce()
    {
        static const bool s_Started = (TestEngineImage::StartRuntime(), RegisterAllInternalCalls(), true);
        (void)s_Started;
    }
}

// Random.value through the pointer the script side resolved once.
static void BM_RandomValue(benchmark::State& state)
{
    StartOnce();
    float (*const value)() = Vu2Rid::InternalCall<float (*)()>("ZuvevEngine.Random::get_value()");
    GetScriptingRand().Seed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(value());
}
BENCHMARK(BM_RandomValue);

// One inline xorshift128 step and the same conversion, on a local state.
static void BM_RandomValue_Baseline(benchmark::State& state)
{
    uint32_t x = 1, y = 1812433254U, z = 1900727105U, w = 1208447044U;
    for (auto _ : state)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ (t ^ (t >> 8));
        benchmark::DoNotOptimize((float)(w & 0x7FFFFFU) * 1.19209304e-7F);
    }
}
BENCHMARK(BM_RandomValue_Baseline);

