// Mixing through the audio layer against a plain summing loop.

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/FMOD.h"
#include "Platform/Clock/PlatformClock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const int kRate = 48000;
const int kVoices = 32;
const unsigned int kBlock = 1024;
const int kBlocks = 47; // one second, in whole blocks

// Voice v: one second of a mono PCM16 tone, and its gain.
std::vector<int16_t> VoiceSamples(int v)
{
    std::vector<int16_t> samples(kRate);
    double hz = 110.0 + 37.0 * v;
    for (int i = 0; i < kRate; ++i)
        samples[size_t(i)] = int16_t(std::lround(8000.0 * std::sin(6.283185307179586 * hz * i / kRate)));
    return samples;
}
float VoiceGain(int v) { return 0.2f + 0.025f * float(v); }

// 32 looping voices rendered by the layer: update renders the blocks the clock made due.
void BM_AudioMix(benchmark::State& state)
{
    ScopedManualTimeSource clock;
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->setSoftwareFormat(kRate, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, FMOD_DSP_RESAMPLER_LINEAR);
    system->setDSPBufferSize(kBlock, 4);
    system->setSoftwareChannels(kVoices);
    system->init(64, FMOD_INIT_NORMAL, nullptr);
    static float s_Sink;
    FMOD_System_SetOutputTap(system, [](const float* frames, unsigned int, int, void*) { s_Sink += frames[0]; }, nullptr);
    std::vector<FMOD::Sound*> sounds;
    for (int v = 0; v < kVoices; ++v)
    {
        std::vector<int16_t> samples = VoiceSamples(v);
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(samples.size() * sizeof(int16_t));
        info.format = FMOD_SOUND_FORMAT_PCM16;
        info.numchannels = 1;
        info.defaultfrequency = kRate;
        FMOD::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(samples.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound);
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        channel->setVolume(VoiceGain(v));
        sounds.push_back(sound);
    }
    system->update();
    uint64_t frames = 0;
    for (auto _ : state)
    {
        frames += uint64_t(kBlocks) * kBlock;
        uint64_t target = uint64_t(std::ceil((double(frames) / kRate + 1e-6) * double(1u << 20)));
        clock->AdvanceTicks(target - clock->GetTicks());
        system->update();
    }
    benchmark::DoNotOptimize(s_Sink);
    for (FMOD::Sound* sound : sounds)
        sound->release();
    system->release();
}
BENCHMARK(BM_AudioMix)->Unit(benchmark::kMillisecond);

// The same samples (as floats) times the same gains, summed into a stereo block.
void BM_AudioMix_Baseline(benchmark::State& state)
{
    std::vector<std::vector<float>> voices(kVoices);
    for (int v = 0; v < kVoices; ++v)
        for (int16_t s : VoiceSamples(v))
            voices[size_t(v)].push_back(float(s) / 32768.0f);
    std::vector<float> block(kBlock * 2);
    std::vector<size_t> positions(kVoices, 0);
    const float centre = 0.70710678f;
    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            memset(block.data(), 0, block.size() * sizeof(float));
            for (int v = 0; v < kVoices; ++v)
            {
                const std::vector<float>& samples = voices[size_t(v)];
                float gain = VoiceGain(v) * centre;
                size_t p = positions[size_t(v)];
                for (unsigned int i = 0; i < kBlock; ++i)
                {
                    float x = samples[p] * gain;
                    block[2 * i] += x;
                    block[2 * i + 1] += x;
                    if (++p == samples.size())
                        p = 0;
                }
                positions[size_t(v)] = p;
            }
            benchmark::DoNotOptimize(block.data());
        }
    }
}
BENCHMARK(BM_AudioMix_Baseline)->Unit(benchmark::kMillisecond);
}
