// One radiosity update through the update manager (Update, then FlushCommands)
// against one Jacobi sweep as a plain loop over the same arrays with the same
// RGBM writes.

#include "Platform/Razeradov/RazeradovSolverPrivate.h"
#include "Platform/Razeradov/RazeradovUpdateManager.h"
#include "Platform/Razeradov/Testing/CanaryTextureAllocator.h"
#include "Platform/Razeradov/Testing/PlainThreadGroup.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Razeradov;

namespace
{
const uint32_t kClusters = 4096;
const uint32_t kFormFactorsPerCluster = 32;
const int32_t kSide = 128;

// 4,096 clusters, each with 32 form factors to pseudo-random others (rows
// summing to 0.8), each of 4 texels of a 128 × 128 output.
struct BenchSystem
{
    BenchSystem()
    {
        const Geo::GeoGuid guid = {1, 2};
        core.header.guid = workspace.header.guid = guid;
        core.outputWidth = core.outputHeight = kSide;
        core.clusterCount = workspace.clusterCount = kClusters;
        core.clusterAreas.assign(kClusters, 1.0F);
        uint32_t seed = 12345;
        core.rowStart.push_back(0);
        for (uint32_t i = 0; i < kClusters; ++i)
        {
            for (uint32_t f = 0; f < kFormFactorsPerCluster; ++f)
            {
                seed = seed * 1664525u + 1013904223u;
                FormFactor ff = {seed % kClusters, 0.8F / kFormFactorsPerCluster, {0, 0, 1}};
                core.formFactors.push_back(ff);
            }
            core.rowStart.push_back(static_cast<uint32_t>(core.formFactors.size()));
        }
        core.texelClusters.resize(static_cast<size_t>(kSide) * kSide);
        for (size_t t = 0; t < core.texelClusters.size(); ++t)
            core.texelClusters[t] = static_cast<uint32_t>(t / 4);
        visibilityBlock.assign(CalcVisibilityDataSize(kClusters), 0);
        const PrecomputedVisibilityData header = {kVisibilityTag, kClusters};
        memcpy(visibilityBlock.data(), &header, sizeof(header));
        visibility = ConvertEndian(0, visibilityBlock.data(), visibilityBlock.size());
        albedo.assign(kClusters * 3, 0.5F);
        emission.assign(kClusters * 3, 0.0F);
        for (uint32_t c = 0; c < kClusters; c += 64)
            emission[3 * c] = emission[3 * c + 1] = emission[3 * c + 2] = 1.0F;
    }

    RadSystemCore core;
    InputWorkspace workspace;
    Geo::Array<uint8_t> visibilityBlock;
    const PrecomputedVisibilityData* visibility = nullptr;
    std::vector<float> albedo, emission;
};

void BM_RadiosityUpdate(benchmark::State& state)
{
    BenchSystem bench;
    CanaryTextureAllocator allocator;
    UpdateManagerProperties properties;
    properties.m_TextureAllocator = &allocator;
    properties.m_ThreadGroup = PlainThreadGroup::Create(1);
    MultithreadCpuUpdateManager* manager = Geo::GeoNew<MultithreadCpuUpdateManager>(properties, nullptr);
    CpuSystem* system = manager->AllocateSystem(&bench.core, &bench.workspace, bench.visibility, 0);
    manager->EnqueueAddSystem(system);
    // Materials through the buffers the host would send.
    std::vector<uint8_t> blocks[2];
    AlbedoBuffer* albedo = nullptr;
    EmissiveBuffer* emissive = nullptr;
    for (int i = 0; i < 2; ++i)
    {
        blocks[i].resize(CalcAlbedoBufferSize(&bench.workspace) + 16);
        void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(blocks[i].data()) + 15) & ~uintptr_t(15));
        if (i == 0)
            albedo = CreateAlbedoBuffer(aligned, blocks[i].size() - 16, &bench.workspace);
        else
            emissive = CreateEmissiveBuffer(aligned, blocks[i].size() - 16, &bench.workspace);
    }
    for (uint32_t c = 0; c < kClusters; ++c)
    {
        albedo->Values()[c] = {bench.albedo[3 * c], bench.albedo[3 * c + 1], bench.albedo[3 * c + 2], 1};
        emissive->Values()[c] = {bench.emission[3 * c], bench.emission[3 * c + 1], bench.emission[3 * c + 2], 1};
    }
    SystemAlbedoData record;
    record.m_AlbedoBuffer = albedo;
    record.m_EmissiveBuffer = emissive;
    manager->EnqueueSetObjectParameter(system->GetGuid(), BaseSystem::SetAlbedoData, record);
    manager->Update();
    manager->FlushCommands();
    for (auto _ : state)
    {
        manager->Update();
        manager->FlushCommands();
    }
    manager->Release();
}
BENCHMARK(BM_RadiosityUpdate)->Unit(benchmark::kMicrosecond);

void BM_RadiosityUpdate_Baseline(benchmark::State& state)
{
    BenchSystem bench;
    const RadSystemCore& core = bench.core;
    std::vector<float> b(kClusters * 3, 0.0F), next(kClusters * 3), h(kClusters * 3);
    std::vector<uint8_t> output(static_cast<size_t>(kSide) * kSide * 4);
    const uint32_t* rowStart = core.rowStart.data();
    const FormFactor* formFactors = core.formFactors.data();
    const float* albedo = bench.albedo.data();
    const float* emission = bench.emission.data();
    for (auto _ : state)
    {
        const float* current = b.data();
        float* written = next.data();
        float* irradiance = h.data();
        for (uint32_t i = 0; i < kClusters; ++i)
        {
            float sum[3] = {0, 0, 0};
            for (uint32_t f = rowStart[i]; f < rowStart[i + 1]; ++f)
            {
                const FormFactor& ff = formFactors[f];
                const float* from = current + 3 * ff.cluster;
                sum[0] += ff.value * from[0];
                sum[1] += ff.value * from[1];
                sum[2] += ff.value * from[2];
            }
            for (int k = 0; k < 3; ++k)
            {
                irradiance[3 * i + k] = sum[k];
                written[3 * i + k] = emission[3 * i + k] + 0.9F * albedo[3 * i + k] * sum[k];
            }
        }
        b.swap(next);
        for (size_t t = 0; t < core.texelClusters.size(); ++t)
            EncodeRGBM5(&irradiance[3 * core.texelClusters[t]], &output[t * 4]);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_RadiosityUpdate_Baseline)->Unit(benchmark::kMicrosecond);
} // namespace
