// One generation through the kit against a direct loop of the same formulas.

#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/SubstancePrivate.h"
#include "Platform/Substance/Testing/CountingSubstanceContext.h"
#include "Runtime/Terrain/PerlinNoise.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace SubstancePackage;

namespace
{
// Noise (scale 6, 3 octaves, persistence 0.5) through levels (0.2-0.8 to
// 0-1), blended at 0.4 over a horizontal gradient, 256 x 256.
const float kNoise[3] = {6.0f, 3.0f, 0.5f};
const float kLevels[4] = {0.2f, 0.8f, 0.0f, 1.0f};
const float kFrom[4] = {0.1f, 0.2f, 0.6f, 1.0f}, kTo[4] = {0.9f, 0.7f, 0.1f, 1.0f};
const float kOpacity = 0.4f;

// The quantisation README.md states.
const auto& Q = SubstanceDetail::Quantize;

std::vector<uint8_t> BenchPackage()
{
    Graph g;
    g.prototypeName = "bench";
    Input size;
    size.identifier = 1;
    size.name = "$outputsize";
    size.kind = 8;
    size.defaultValue[0] = size.defaultValue[1] = 8;
    g.inputs = {size};
    Node gradient, noise, levels, blend;
    gradient.type = kNodeLinearGradient;
    for (int c = 0; c < 4; ++c)
    {
        gradient.params[c] = kFrom[c];
        gradient.params[4 + c] = kTo[c];
    }
    gradient.params[8] = 1.0f;
    noise.type = kNodePerlinNoise;
    std::memcpy(noise.params, kNoise, sizeof(kNoise));
    levels.type = kNodeLevels;
    std::memcpy(levels.params, kLevels, sizeof(kLevels));
    levels.sources[0] = 1;
    blend.type = kNodeBlend;
    blend.params[0] = kOpacity;
    blend.sources[0] = 0;
    blend.sources[1] = 2;
    g.nodes = {gradient, noise, levels, blend};
    g.outputs = {{100, 3, 0}};
    SubstancePackage::Package p;
    p.graphs = {g};
    return Write(p);
}

void BM_ProceduralGenerate(benchmark::State& state)
{
    const std::vector<uint8_t> package = BenchPackage();
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    substanceLinkerContextInit(&linkerContext, Substance_Linker_Version, 27);
    substanceLinkerHandleInit(&linker, linkerContext);
    substanceLinkerHandlePushAssemblyMemory(linker, reinterpret_cast<const char*>(package.data()), package.size());
    SubstanceLinkerShuffle shuffle{};
    for (unsigned c = 0; c < 4; ++c)
        shuffle.channels[c] = {100, c, 0.0f, 1.0f};
    unsigned int uid = 0;
    substanceLinkerHandleCreateOutput(linker, &uid, Substance_PF_RGBA, 1, 2, &shuffle);
    substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, 100);
    const unsigned char* linked = nullptr;
    size_t size = 0;
    if (substanceLinkerHandleLink(linker, &linked, &size) != 0)
    {
        state.SkipWithError("link failed");
        return;
    }
    CountingSubstanceContext context;
    SubstanceHandle_* handle = nullptr;
    substanceHandleInit(&handle, context.Get(), linked, size, nullptr);
    context.Attach(handle);
    // Nothing kept between starts: every start evaluates every node.
    SubstanceHardResources resources{};
    resources.bytes[72] = 1;
    substanceHandleSwitchHard(handle, 0, &resources, nullptr, 0);
    for (auto _ : state)
    {
        substanceHandlePushOutputs(handle, 2, &uid, 1, 0);
        substanceHandleStart(handle, 0);
        benchmark::DoNotOptimize(context.Outputs().back().bytes.data());
        context.ClearOutputs();
    }
    substanceHandleRelease(handle);
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);
}
BENCHMARK(BM_ProceduralGenerate)->Unit(benchmark::kMicrosecond);

void BM_ProceduralGenerate_Baseline(benchmark::State& state)
{
    const int n = 256;
    std::vector<uint8_t> pixels(size_t(n) * n * 4);
    for (auto _ : state)
    {
        uint8_t* out = static_cast<uint8_t*>(std::malloc(pixels.size()));
        const uint32_t o = Q(kOpacity);
        for (int y = 0; y < n; ++y)
        {
            const float v = (float(y) + 0.5f) / float(n);
            for (int x = 0; x < n; ++x)
            {
                const float u = (float(x) + 0.5f) / float(n);
                float sum = 0, total = 0, amp = 1, freq = kNoise[0];
                for (int k = 0; k < 3; ++k)
                {
                    sum += amp * PerlinNoise::NoiseNormalized(u * freq, v * freq);
                    total += amp;
                    amp *= kNoise[2];
                    freq *= 2;
                }
                const float g = float(Q(sum / total)) / 255.0f;
                const float t = g > kLevels[0] ? (g < kLevels[1] ? (g - kLevels[0]) / (kLevels[1] - kLevels[0]) : 1.0f) : 0.0f;
                const uint8_t level = Q(kLevels[2] + (kLevels[3] - kLevels[2]) * t);
                uint8_t* texel = out + (size_t(y) * n + x) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    const uint32_t back = Q(kFrom[c] + (kTo[c] - kFrom[c]) * u);
                    const uint32_t front = c == 3 ? 255 : level;
                    texel[c] = uint8_t((back * (255 - o) + front * o + 127) / 255);
                }
            }
        }
        std::memcpy(pixels.data(), out, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        std::free(out);
    }
}
BENCHMARK(BM_ProceduralGenerate_Baseline)->Unit(benchmark::kMicrosecond);
}
