// 200 small quads of one material through the batch renderer into the
// device's dynamic batch (on the counting recording device), against the
// same vertices transformed by the kernel and the same indices written into
// one block by hand.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexTransformLoops.h"

namespace
{
const int kQuads = 200;
const unsigned kQuadChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
const int kQuadStride = 24;  // position, colour, texture coordinates
const uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

class QuadRenderer : public BaseRenderer
{
public:
    explicit QuadRenderer(Mesh* mesh) : BaseRenderer(kRendererMesh), m_Mesh(mesh) {}
    void Render(int, const ChannelAssigns&) override {}
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override
    {
        RenderMultipleMeshes(data, channels, true);
    }
    bool AllowsBatching() const override { return true; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Zuvev::Material> GetMaterial(int) const override { return PPtr<Zuvev::Material>(); }
    void UpdateTransformInfo() override {}

    static Mesh* GetMesh(BaseRenderer& renderer, Mesh*&) { return static_cast<QuadRenderer&>(renderer).m_Mesh; }

private:
    Mesh* m_Mesh;
};

struct QuadScene
{
    RecordingGfxDevice device;
    GfxDevice* previous = nullptr;
    Mesh* mesh = nullptr;
    std::vector<std::unique_ptr<QuadRenderer>> renderers;
    std::vector<TransformInfo> placements;
    ChannelAssigns channels;

    QuadScene()
    {
        EnsureAllClassesRegistered();
        device.SetCountingOnly(true);
        device.SetCopyDrawnBytes(false);
        previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        SetGetMeshFromRenderer(&QuadRenderer::GetMesh);
        mesh = CreateObjectFromCode<Mesh>();
        mesh->ResizeVertices(4, kQuadChannels);
        StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        for (int v = 0; v < 4; ++v)
            positions[v] = Vector3f((float)(v & 1), (float)(v >> 1), 0.0F);
        mesh->SetIndices(kQuadIndices, 6, 0, kPrimitiveTriangles);
        MeshBuffers buffers;
        mesh->GetMeshBuffers(buffers, kQuadChannels);  // uploads
        for (int q = 0; q < kQuads; ++q)
        {
            renderers.emplace_back(new QuadRenderer(mesh));
            TransformInfo info;
            info.worldMatrix.SetTranslate(Vector3f((float)(q % 20), (float)(q / 20), 0.0F));
            placements.push_back(info);
        }
        channels.Bind(kShaderChannelVertex, 0);
        channels.Bind(kShaderChannelColor, 1);
        channels.Bind(kShaderChannelTexCoord0, 4);
    }
    ~QuadScene()
    {
        renderers.clear();
        DestroySingleObject(mesh);
        SetGetMeshFromRenderer(nullptr);
        SetGfxDevice(previous);
    }
};

void NextFrame(GfxDevice& device)
{
    DynamicVBO::NextFrame();
    device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
}
}

static void BM_BatchRendererDynamic(benchmark::State& state)
{
    QuadScene scene;
    BatchRenderer batch;
    for (auto _ : state)
    {
        for (int q = 0; q < kQuads; ++q)
            batch.Add(scene.renderers[q].get(), scene.placements[q], 0, scene.channels);
        batch.Flush();
        NextFrame(scene.device);
    }
    if (scene.device.GetFrameStats().m_Draw.dynamicBatchedMeshes != (int)(state.iterations() * kQuads))
        state.SkipWithError("the quads were not batched");
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_BatchRendererDynamic);

static void BM_BatchRendererDynamic_Baseline(benchmark::State& state)
{
    // The quads' vertices as the mesh keeps them, one interleaved stream.
    std::vector<float> source(4 * kQuadStride / 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (float)(i % 5) * 0.5F;
    std::vector<Matrix4x4f> matrices;
    for (int q = 0; q < kQuads; ++q)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f((float)(q % 20), (float)(q / 20), 0.0F));
        matrices.push_back(matrix);
    }
    std::vector<uint8_t> vertexBlock((size_t)kQuads * 4 * kQuadStride);
    std::vector<uint16_t> indexBlock((size_t)kQuads * 6);
    for (auto _ : state)
    {
        uint8_t* vertexWrite = vertexBlock.data();
        uint16_t* indexWrite = indexBlock.data();
        for (int q = 0; q < kQuads; ++q)
        {
            TransformVerticesStridedARM(vertexWrite, matrices[q], 4, source.data(), -1, -1, kQuadStride,
                                        reinterpret_cast<const uint8_t*>(source.data()) + 12, kQuadStride, 12, 0);
            vertexWrite += 4 * kQuadStride;
            for (int i = 0; i < 6; ++i)
                indexWrite[i] = (uint16_t)(kQuadIndices[i] + 4 * q);
            indexWrite += 6;
        }
        benchmark::DoNotOptimize(vertexBlock.data());
        benchmark::DoNotOptimize(indexBlock.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_BatchRendererDynamic_Baseline);
