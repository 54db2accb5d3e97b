#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"

namespace
{
    const int kNodeCount = 1000;

    // A counting device with an uploaded 24-vertex mesh of position, normal
    // and one texture-coordinate set in two sub-meshes, and the channels of a
    // pass that reads all three.
    struct NodeDrawBench
    {
        NodeDrawBench() : previous(GetUncheckedGfxDevice())
        {
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            mesh = CreateObjectFromCode<Mesh>();
            mesh->ResizeVertices(24, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0));
            mesh->SetSubMeshCount(2);
            std::vector<uint32_t> indices(18);
            for (int s = 0; s < 2; ++s)
            {
                for (size_t i = 0; i < indices.size(); ++i)
                    indices[i] = (uint32_t)(s * 12 + i % 12);
                mesh->SetIndices(indices.data(), (uint32_t)indices.size(), s, kPrimitiveTriangles);
            }
            mesh->UploadMeshData(false);
            channels.Bind(kShaderChannelVertex, 0);
            channels.Bind(kShaderChannelNormal, 1);
            channels.Bind(kShaderChannelTexCoord0, 2);
        }
        ~NodeDrawBench()
        {
            DestroySingleObject(mesh);
            SetGfxDevice(previous);
        }

        RecordingGfxDevice device;
        GfxDevice* previous;
        Mesh* mesh;
        ChannelAssigns channels;
    };
}

// 1,000 mesh nodes, each with its renderer's MeshRenderingData snapshot in
// the queue, drawn through their draw callback.
static void BM_DrawMeshRawFromNodeQueue(benchmark::State& state)
{
    NodeDrawBench bench;
    RenderNodeQueue queue;
    queue.reserve(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i)
    {
        const uint32_t offset = queue.ReserveAdditionalData(sizeof(MeshRenderingData));
        new (queue.GetAdditionalData() + offset) MeshRenderingData();
        RenderNodeQueue::Node& node = *queue.push_back();
        node.worldMatrix.SetTranslate(Vector3f((float)i, 0.0F, 0.0F));
        node.transformType = kNoScaleTransform;
        node.materialCount = 0;
        node.materialsOffset = 0;
        node.subsetIndicesOffset = 0;
        node.rendererDataOffset = (int32_t)offset;
        node.drawCallback = &DrawUtil::DrawMeshRawFromNodeQueue;
        node.drawMultipleCallback = nullptr;
        node.cleanupCallback = &DrawUtil::CleanupDrawMeshRawFromNodeQueue;
        node.customProperties = nullptr;
    }
    for (int i = 0; i < kNodeCount; ++i)
        reinterpret_cast<MeshRenderingData*>(queue.GetAdditionalData() + queue[i].rendererDataOffset)->Init(*bench.mesh, nullptr, 0, nullptr);
    for (auto _ : state)
    {
        for (int i = 0; i < kNodeCount; ++i)
            queue[i].drawCallback(queue, i, bench.channels, i & 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    queue.Cleanup();
}
BENCHMARK(BM_DrawMeshRawFromNodeQueue);

// 1,000 DrawBuffers calls on the same device with the buffers, declaration
// and range prepared once.
static void BM_DrawMeshRawFromNodeQueue_Baseline(benchmark::State& state)
{
    NodeDrawBench bench;
    MeshBuffers buffers;
    bench.mesh->GetMeshBuffers(buffers, bench.channels.sourceMask);
    const DrawBuffersRange range = bench.mesh->GetSubMeshDrawBuffersRange(0, false);
    GfxDevice& device = bench.device;
    for (auto _ : state)
    {
        for (int i = 0; i < kNodeCount; ++i)
            device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDecl, bench.channels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}
BENCHMARK(BM_DrawMeshRawFromNodeQueue_Baseline);
