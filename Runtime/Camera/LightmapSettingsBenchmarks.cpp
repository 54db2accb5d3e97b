// The realtime GI mapping's renderer lookup against a binary search over a
// sorted vector of pairs, and the per-object lightmap set-up against the same
// keyword bit changes and built-in texture writes in plain code.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RazeradovSceneMapping.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    const int kMappedRenderers = 10000;
    const int kLookups = 4096;
    const int kLitObjects = 1000;

    struct LookupFixture
    {
        RazeradovSceneMapping mapping;
        std::vector<std::pair<int, int>> sorted;  // (instance ID, index)
        std::vector<RazeradovRendererInformation> plain;
        std::vector<int> queries;

        LookupFixture()
        {
            // Instance IDs in a shuffled order, as a scene lists its renderers.
            std::vector<int> ids(kMappedRenderers);
            for (int i = 0; i < kMappedRenderers; ++i)
                ids[(size_t)i] = 2 * (i + 1);
            std::mt19937 random(7);
            std::shuffle(ids.begin(), ids.end(), random);
            RazeradovSystemInformation system;
            system.rendererSize = kMappedRenderers;
            mapping.GetSystemsForWriting().push_back(system);
            mapping.GetSystemAtlasesForWriting().push_back(RazeradovSystemAtlasInformation());
            for (int i = 0; i < kMappedRenderers; ++i)
            {
                RazeradovRendererInformation entry;
                entry.renderer = PPtr<Object>(ids[(size_t)i]);
                entry.dynamicLightmapSTInSystem = Vector4f(1.0F, 1.0F, (float)i, 0.0F);
                mapping.GetRenderersForWriting().push_back(entry);
                plain.push_back(entry);
                sorted.push_back({ ids[(size_t)i], i });
            }
            mapping.BuildRemapTables();
            std::sort(sorted.begin(), sorted.end());
            std::uniform_int_distribution<int> pick(0, kMappedRenderers - 1);
            for (int i = 0; i < kLookups; ++i)
                queries.push_back(ids[(size_t)pick(random)]);
        }
    };

    LookupFixture& GetLookupFixture()
    {
        static LookupFixture fixture;
        return fixture;
    }
}

static void BM_GIRendererLookup(benchmark::State& state)
{
    LookupFixture& fixture = GetLookupFixture();
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int id : fixture.queries)
            sum += fixture.mapping.GetRendererInformation(id)->dynamicLightmapSTInSystem.z;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GIRendererLookup);

static void BM_GIRendererLookup_Baseline(benchmark::State& state)
{
    LookupFixture& fixture = GetLookupFixture();
    const std::vector<std::pair<int, int>>& sorted = fixture.sorted;
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int id : fixture.queries)
        {
            auto found = std::lower_bound(sorted.begin(), sorted.end(), id,
                                          [](const std::pair<int, int>& entry, int key) { return entry.first < key; });
            sum += fixture.plain[(size_t)found->second].dynamicLightmapSTInSystem.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GIRendererLookup_Baseline);

namespace
{
    struct LightmapFixture
    {
        RecordingGfxDevice device;
        LightmapSettings* settings = nullptr;
        std::vector<LightmapIndices> objects;

        LightmapFixture()
        {
            EnsureAllClassesRegistered();
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            settings = CreateObjectFromCode<LightmapSettings>();
            dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
            lightmaps.resize_initialized(2);
            settings->SetLightmaps(lightmaps);
            // Objects alternate between lightmap 0, lightmap 1 and none.
            for (int i = 0; i < kLitObjects; ++i)
            {
                LightmapIndices indices;
                indices.staticIndex = i % 3 == 2 ? 0xFFFF : (uint16_t)(i % 3);
                objects.push_back(indices);
            }
        }
    };

    LightmapFixture& GetLightmapFixture()
    {
        static LightmapFixture fixture;
        return fixture;
    }
}

static void BM_SetupObjectLightmaps(benchmark::State& state)
{
    LightmapFixture& fixture = GetLightmapFixture();
    ShaderPassContext context;
    for (auto _ : state)
    {
        for (const LightmapIndices& indices : fixture.objects)
            SetupObjectLightmaps(*fixture.settings, indices, context);
        benchmark::DoNotOptimize(context.m_Keywords.GetWord(0));
    }
    state.SetItemsProcessed(state.iterations() * kLitObjects);
}
BENCHMARK(BM_SetupObjectLightmaps);

static void BM_SetupObjectLightmaps_Baseline(benchmark::State& state)
{
    LightmapFixture& fixture = GetLightmapFixture();
    // The keyword bits 13 to 19 of a 128-bit set and the two baked texture slots.
    const uint64_t kLightmapBits = (uint64_t)0x7F << 13;
    const int lightmaps[2][2] = { { fixture.settings->GetLightmapTextureIDs(0).lightmap, fixture.settings->GetLightmapTextureIDs(0).indirect },
                                  { fixture.settings->GetLightmapTextureIDs(1).lightmap, fixture.settings->GetLightmapTextureIDs(1).indirect } };
    const int mode = fixture.settings->GetLightmapsMode();
    uint64_t bits[2] = { 0, 0 };
    for (auto _ : state)
    {
        for (const LightmapIndices& indices : fixture.objects)
        {
            BuiltinShaderParamValues& values = fixture.device.GetBuiltinParamValues();
            const bool none = indices.staticIndex >= 0xFFFE;
            const bool noRealtime = (int16_t)indices.realtimeIndex == -1;
            uint64_t word = bits[0] & ~kLightmapBits;
            word |= (uint64_t)1 << (none && noRealtime ? 15 : mode == 2 ? 17 : mode == 1 ? 16 : 15);
            word |= (uint64_t)1 << (none ? 13 : 14);
            word |= (uint64_t)1 << (noRealtime ? 18 : 19);
            bits[0] = word;
            if (!none)
            {
                for (int slot = 0; slot < 2; ++slot)
                {
                    TexEnvData data = values.GetTexEnvParam(10 + slot);
                    data.textureID = lightmaps[indices.staticIndex][slot];
                    data.boundDimension = 2;
                    data.propertyName = kShaderPropBuiltinTexEnvBits | (10 + slot);
                    values.SetTexEnvParam(10 + slot, data);
                }
            }
        }
        benchmark::DoNotOptimize(bits[0]);
        benchmark::DoNotOptimize(bits[1]);
    }
    state.SetItemsProcessed(state.iterations() * kLitObjects);
}
BENCHMARK(BM_SetupObjectLightmaps_Baseline);
