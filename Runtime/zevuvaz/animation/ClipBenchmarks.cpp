// A streamed clip of 200 curves with 64 cubic keys each, sampled forward at
// 60 Hz over its length through one ClipMemory, against the same segments in
// plain per-curve arrays found by std::upper_bound on the key times at every
// sample and evaluated in Horner form.

#include "Runtime/zevuvaz/animation/Clip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/zevuvaz/animation/TestClip.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
const int kCurves = 200;
const int kKeys = 64;
const float kKeySpacing = 0.25F;
const float kLength = kKeySpacing * (kKeys - 1);

struct Segments
{
    std::vector<float> times;   // kKeys per curve
    std::vector<float> coeffs;  // a, b, c, d per key
};

// Curve c's keys sit at i * spacing plus an offset of its own, so that frames
// hold a few keys each, as a clip's do.
Segments MakeSegments()
{
    Segments s;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-1.0F, 1.0F);
    for (int c = 0; c < kCurves; ++c)
        for (int i = 0; i < kKeys; ++i)
        {
            s.times.push_back(i == 0 ? 0.0F : (float)i * kKeySpacing + (float)(c % 8) * 0.01F);
            for (int k = 0; k < 4; ++k)
                s.coeffs.push_back(value(rng));
        }
    return s;
}

void BuildStream(const Segments& s, TestClip& clip)
{
    struct Key
    {
        float time;
        int curve, index;
    };
    std::vector<Key> keys;
    for (int c = 0; c < kCurves; ++c)
        for (int i = 0; i < kKeys; ++i)
            keys.push_back(Key{s.times[c * kKeys + i], c, i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    clip.SetCounts(kCurves);
    for (size_t first = 0; first < keys.size();)
    {
        size_t last = first;
        while (last < keys.size() && keys[last].time == keys[first].time)
            ++last;
        uint32_t word;
        std::memcpy(&word, &keys[first].time, 4);
        clip.stream.push_back(word);
        clip.stream.push_back((uint32_t)(last - first));
        for (size_t k = first; k < last; ++k)
        {
            clip.stream.push_back((uint32_t)keys[k].curve);
            const float* coeff = &s.coeffs[(keys[k].curve * kKeys + keys[k].index) * 4];
            for (int j = 0; j < 4; ++j)
            {
                std::memcpy(&word, &coeff[j], 4);
                clip.stream.push_back(word);
            }
        }
        first = last;
    }
    clip.Bind();
}

int SampleCount() { return (int)(kLength * 60.0F) + 1; }

void BM_ClipSampleStreamed(benchmark::State& state)
{
    const Segments segments = MakeSegments();
    TestClip clip;
    BuildStream(segments, clip);
    memory::ZevuvazAllocator alloc(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(&clip.clip(), kCurves, alloc);
    ClipOutput* output = CreateClipOutput(&clip.clip(), alloc);
    const int samples = SampleCount();
    for (auto _ : state)
    {
        for (int i = 0; i < samples; ++i)
        {
            EvaluateClip(clip.clip(), ClipInput{(float)i / 60.0F}, *memory, *output);
            benchmark::DoNotOptimize(output->m_Values.Get());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * samples * kCurves);
    DestroyClipOutput(output, alloc);
    DestroyClipMemory(memory, alloc);
}
BENCHMARK(BM_ClipSampleStreamed);

void BM_ClipSampleStreamed_Baseline(benchmark::State& state)
{
    const Segments s = MakeSegments();
    std::vector<float> out(kCurves);
    const int samples = SampleCount();
    for (auto _ : state)
    {
        for (int i = 0; i < samples; ++i)
        {
            const float t = (float)i / 60.0F;
            for (int c = 0; c < kCurves; ++c)
            {
                const float* times = &s.times[c * kKeys];
                const int key = std::max(0, (int)(std::upper_bound(times, times + kKeys, t) - times) - 1);
                const float* k = &s.coeffs[(c * kKeys + key) * 4];
                const float dt = t - times[key];
                out[c] = k[3] + dt * (k[2] + dt * (k[1] + dt * k[0]));
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * samples * kCurves);
}
BENCHMARK(BM_ClipSampleStreamed_Baseline);
}
