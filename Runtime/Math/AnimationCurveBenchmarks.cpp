// Coherent curve sampling (times in order, as frames advance) against the same
// times in random order, which defeats the segment cache.

#include "Runtime/Math/AnimationCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
const size_t kSampleCount = 1000000;

AnimationCurve MakeCurve()
{
    AnimationCurve curve;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-1.0F, 1.0F);
    for (int i = 0; i < 64; ++i)
    {
        Keyframe key((float)i * 0.5F, value(rng));
        key.inSlope = key.outSlope = value(rng);
        curve.AddKey(key);
    }
    return curve;
}

std::vector<float> OrderedTimes()
{
    std::vector<float> times(kSampleCount);
    const float end = 63 * 0.5F;
    for (size_t i = 0; i < kSampleCount; ++i)
        times[i] = end * (float)i / (float)kSampleCount;
    return times;
}

void SampleAll(benchmark::State& state, const std::vector<float>& times)
{
    const AnimationCurve curve = MakeCurve();
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSampleCount);
}

void BM_CurveSampling(benchmark::State& state)
{
    SampleAll(state, OrderedTimes());
}
BENCHMARK(BM_CurveSampling)->Unit(benchmark::kMillisecond);

void BM_CurveSampling_Baseline(benchmark::State& state)
{
    std::vector<float> times = OrderedTimes();
    std::shuffle(times.begin(), times.end(), std::mt19937(4));
    SampleAll(state, times);
}
BENCHMARK(BM_CurveSampling_Baseline)->Unit(benchmark::kMillisecond);
}
