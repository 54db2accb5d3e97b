// A mixer's frame update during a snapshot transition: 32 groups (a binary
// tree), each with its embedded fader and a built-in low-pass whose wet level
// and cutoff are mixer values, 128 values in all, every one of them changing
// each update. The baseline interpolates the same arrays in plain loops with
// the same dB conversions and makes the same kit calls on the same objects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/MixerTestConstant.h"

namespace
{
using namespace audio::mixer;
const int kGroups = 32;

MixerSpec BigMixer()
{
    MixerSpec spec;
    MixerSpec::Snapshot a, b;
    for (int i = 0; i < kGroups; ++i)
    {
        uint32_t base = uint32_t(i) * 4;
        spec.groups.push_back({i == 0 ? -1 : (i - 1) / 2, base, base + 1, false, false, false, "Group" + std::to_string(i), ZuvevGUID(uint32_t(i) + 1, 0, 0, 0)});
        spec.effects.push_back({kEffectEmbeddedFader, uint32_t(i)});
        spec.effects.push_back({FMOD_DSP_TYPE_LOWPASS, uint32_t(i), kNoIndex, base + 2, kNoIndex, false, {base + 3}});
        for (float v : {-3.0f - float(i % 7), 1.0f, -6.0f, 2000.0f + 100.0f * float(i)})
            a.values.push_back(v);
        for (float v : {-20.0f - float(i % 5), 1.5f, -1.0f, 9000.0f - 50.0f * float(i)})
            b.values.push_back(v);
    }
    spec.snapshots = {a, b};
    return spec;
}

struct Kit
{
    Kit()
    {
        FMOD_System_Create(&system);
        system->init(64, FMOD_INIT_NORMAL, nullptr);
    }
    ~Kit() { system->release(); }
    FMOD::System* system = nullptr;
};

void BM_AudioMixerUpdate(benchmark::State& state)
{
    Kit kit;
    MixerTestConstant constant(BigMixer());
    zevuvaz::memory::ZevuvazAllocator allocator(kMemAudio);
    AudioMixerMemory* memory = CreateAudioMixerMemory(constant.Get(), kit.system, allocator, 0, false);
    if (memory == nullptr)
    {
        state.SkipWithError("no mixer");
        return;
    }
    int snapshot = 0;
    for (auto _ : state)
    {
        snapshot ^= 1;
        BeginSnapshotTransition(constant.Get(), *memory, snapshot, 1.0f);
        UpdateAudioMixerMemory(constant.Get(), *memory, 0.5f, 0.0f);
    }
    benchmark::DoNotOptimize(memory->currentValues[0]);
    DestroyAudioMixerMemory(memory, allocator);
}
BENCHMARK(BM_AudioMixerUpdate);

void BM_AudioMixerUpdate_Baseline(benchmark::State& state)
{
    Kit kit;
    MixerSpec spec = BigMixer();
    MixerTestConstant constant(spec);
    zevuvaz::memory::ZevuvazAllocator allocator(kMemAudio);
    // The same kit objects, driven by plain loops.
    AudioMixerMemory* memory = CreateAudioMixerMemory(constant.Get(), kit.system, allocator, 0, false);
    if (memory == nullptr)
    {
        state.SkipWithError("no mixer");
        return;
    }
    const size_t values = spec.snapshots[0].values.size();
    std::vector<float> start(values), current(spec.snapshots[0].values), previous(values, -INFINITY), targetVolume(kGroups);
    int snapshot = 0;
    for (auto _ : state)
    {
        snapshot ^= 1;
        const std::vector<float>& target = spec.snapshots[size_t(snapshot)].values;
        start = current;
        for (size_t k = 0; k < values; ++k)
            current[k] = start[k] == target[k] ? target[k] : start[k] + 0.5f * (target[k] - start[k]);
        for (int g = 0; g < kGroups; ++g)
        {
            const size_t base = size_t(g) * 4;
            if (current[base] != previous[base])
            {
                float linear = dBToLinear(current[base]);
                targetVolume[size_t(g)] = linear;
                memory->channelGroups[g]->setAudibilityFactor(linear);
            }
            if (current[base + 1] != previous[base + 1])
                memory->channelGroups[g]->setPitch(current[base + 1]);
            EffectMemory& e = memory->effects[g * 2 + 1];
            if (current[base + 2] != previous[base + 2])
            {
                float wet = dBToLinear(current[base + 2]);
                e.wetConnection->setMix(wet);
                e.dryConnection->setMix(1.0f - wet);
                bool bypass = false;
                e.dsp->getBypass(&bypass);
                if (bypass != (wet == 0.0f))
                    e.dsp->setBypass(wet == 0.0f);
            }
            if (current[base + 3] != previous[base + 3])
                e.dsp->setParameter(0, current[base + 3]);
        }
        previous = current;
    }
    benchmark::DoNotOptimize(targetVolume[0]);
    DestroyAudioMixerMemory(memory, allocator);
}
BENCHMARK(BM_AudioMixerUpdate_Baseline);
}
