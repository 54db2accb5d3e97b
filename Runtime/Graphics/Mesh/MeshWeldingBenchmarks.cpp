// Welding 65,535 positions of which half are repeats of earlier ones,
// against the same weld through a std::unordered_map from position to kept index.

#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/Graphics/Mesh/MeshWelding.h"

namespace
{
    const uint32_t kVertexCount = 65535;

    struct WeldInput
    {
        WeldInput() : positions(kMemDynamicArray), indices(kMemDynamicArray)
        {
            uint32_t seed = 12345;
            for (uint32_t v = 0; v < kVertexCount; ++v)
            {
                seed = seed * 1664525u + 1013904223u;
                if (v % 2 == 1)
                    positions.push_back(positions[seed % positions.size()]);
                else
                    positions.push_back(Vector3f((float)(seed % 1000) * 0.01F, (float)((seed >> 10) % 1000) * 0.02F, (float)(v % 97)));
            }
            for (uint32_t i = 0; i < 3 * kVertexCount; ++i)
                indices.push_back((uint16_t)((i * 7919u) % kVertexCount));
        }
        dynamic_array<Vector3f> positions;
        dynamic_array<uint16_t> indices;
    };

    const WeldInput& Input()
    {
        static WeldInput input;
        return input;
    }

    struct PositionHash
    {
        size_t operator()(const Vector3f& p) const
        {
            uint32_t bits[3];
            std::memcpy(bits, &p, sizeof(bits));
            return (size_t)bits[0] * 73856093u ^ (size_t)bits[1] * 19349663u ^ (size_t)bits[2] * 83492791u;
        }
    };
    struct PositionEqual
    {
        bool operator()(const Vector3f& a, const Vector3f& b) const { return std::memcmp(&a, &b, sizeof(Vector3f)) == 0; }
    };
}

static void BM_WeldVertexArray(benchmark::State& state)
{
    const WeldInput& input = Input();
    dynamic_array<Vector3f> positions(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray), remap(kMemDynamicArray);
    for (auto _ : state)
    {
        state.PauseTiming();
        positions = input.positions;
        indices = input.indices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertexArray(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_WeldVertexArray);

static void BM_WeldVertexArray_Baseline(benchmark::State& state)
{
    const WeldInput& input = Input();
    dynamic_array<Vector3f> positions(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray), remap(kMemDynamicArray);
    for (auto _ : state)
    {
        state.PauseTiming();
        positions = input.positions;
        indices = input.indices;
        state.ResumeTiming();
        std::unordered_map<Vector3f, uint16_t, PositionHash, PositionEqual> kept;
        kept.reserve(positions.size());
        remap.resize_uninitialized(positions.size());
        uint32_t count = 0;
        for (size_t i = 0; i < positions.size(); ++i)
        {
            auto found = kept.emplace(positions[i], (uint16_t)count);
            if (found.second)
                positions[count++] = positions[i];
            remap[i] = found.first->second;
        }
        positions.resize_uninitialized(count);
        for (uint16_t& index : indices)
            index = remap[index];
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_WeldVertexArray_Baseline);
