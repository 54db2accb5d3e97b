#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
    const uint32_t kReuploadVertices = 10000;
    const uint32_t kPositionNormalUV = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);

    // A counting device whose UpdateBuffer copies what it is given, and two
    // sets of new positions to alternate between.
    struct ReuploadBench
    {
        ReuploadBench()
            : positions{ std::vector<Vector3f>(kReuploadVertices), std::vector<Vector3f>(kReuploadVertices) }
        {
            device.SetCountingOnly(true);
            for (uint32_t v = 0; v < kReuploadVertices; ++v)
            {
                positions[0][v] = Vector3f((float)(v % 100), (float)(v / 100), 0.0F);
                positions[1][v] = Vector3f((float)(v % 100), (float)(v / 100), 1.0F);
            }
        }

        RecordingGfxDevice device;
        std::vector<Vector3f> positions[2];
    };

    struct DeviceScope
    {
        explicit DeviceScope(GfxDevice& device) : previous(GetUncheckedGfxDevice()) { SetGfxDevice(&device); }
        ~DeviceScope() { SetGfxDevice(previous); }
        GfxDevice* previous;
    };
}

// New positions for a mesh with normals, one texture-coordinate set and three
// sub-meshes, then its upload.
static void BM_MeshReupload(benchmark::State& state)
{
    ReuploadBench bench;
    DeviceScope scope(bench.device);
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->ResizeVertices(kReuploadVertices, kPositionNormalUV);
    mesh->SetSubMeshCount(3);
    std::vector<uint32_t> indices(3 * (kReuploadVertices / 9));
    for (int s = 0; s < 3; ++s)
    {
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = (uint32_t)(s * indices.size() + i);
        mesh->SetIndices(indices.data(), (uint32_t)indices.size(), s, kPrimitiveTriangles);
    }
    mesh->UploadMeshData(false);
    size_t which = 0;
    for (auto _ : state)
    {
        mesh->SetVertices(bench.positions[which ^= 1].data(), kReuploadVertices);
        mesh->UploadMeshData(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kReuploadVertices);
    DestroySingleObject(mesh);
}
BENCHMARK(BM_MeshReupload);

// The same positions copied into a prepared block of the same 32-byte layout,
// and the same buffer update.
static void BM_MeshReupload_Baseline(benchmark::State& state)
{
    ReuploadBench bench;
    const size_t stride = 32;
    std::vector<uint8_t> block(stride * kReuploadVertices);
    GfxBuffer* buffer = bench.device.CreateVertexBuffer();
    size_t which = 0;
    for (auto _ : state)
    {
        const Vector3f* source = bench.positions[which ^= 1].data();
        for (uint32_t v = 0; v < kReuploadVertices; ++v)
            std::memcpy(block.data() + v * stride, &source[v], sizeof(Vector3f));
        bench.device.UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, block.size(), block.data(), 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kReuploadVertices);
    bench.device.DeleteBuffer(buffer);
}
BENCHMARK(BM_MeshReupload_Baseline);
