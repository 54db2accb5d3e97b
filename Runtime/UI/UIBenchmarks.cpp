// BM_CanvasBatchGeneration: one job chain (expansion, sort, batches, the
// geometry job) for a 640 x 1136 overlay canvas of 1,000 sliced images
// (16 vertices, 54 indices each; two textures; every third image overlaps
// its neighbour) into the recording device's buffers, waited for. Baseline:
// a direct loop writing the same images' vertices with the same matrices
// and colours into the same 60-byte layout, with re-based 16-bit indices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/Testing/CornerRect.h"
#include "Runtime/UI/UIJobs.h"
#include "Runtime/UI/UIVertex.h"

namespace
{
    const int kImages = 1000;
    const int kGrid = 4;  // 4 x 4 vertices: 9 quads

    // A nine-sliced 40 x 40 image mesh.
    Mesh* MakeSlicedMesh()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        std::vector<Vector3f> positions, normals;
        std::vector<ColorRGBA32> colors;
        std::vector<Vector2f> uvs;
        const float stops[kGrid] = {0.0F, 8.0F, 32.0F, 40.0F};
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
            {
                positions.push_back(Vector3f(stops[x], stops[y], 0.0F));
                normals.push_back(Vector3f(0.0F, 0.0F, -1.0F));
                colors.push_back(ColorRGBA32(255, 255, 255, 255));
                uvs.push_back(Vector2f(stops[x] / 40.0F, stops[y] / 40.0F));
            }
        std::vector<uint32_t> indices;
        for (int y = 0; y + 1 < kGrid; ++y)
            for (int x = 0; x + 1 < kGrid; ++x)
            {
                const uint32_t a = (uint32_t)(y * kGrid + x), b = a + kGrid;
                for (uint32_t i : {a, b, b + 1, b + 1, a + 1, a})
                    indices.push_back(i);
            }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetColors(colors.data(), colors.size());
        mesh->SetUv(0, uvs.data(), uvs.size());
        mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
        return mesh;
    }

    struct CanvasBench
    {
        CanvasBench()
        {
            EnsureObjectLifecycleInitialized();
            SetGfxDevice(&device);
            device.SetCountingOnly(true);
            SetScreenManager(&screen);
            Zuvev::GameObject& root = MakeCornerRect("Canvas", nullptr, 0, 0, 640, 1136);
            canvas = static_cast<UI::Canvas*>(AddComponent(root, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
            canvas->m_RenderMode = UI::kScreenSpaceOverlay;
            canvas->m_RectTransformDirty = true;
            material = CreateObjectFromCode<Zuvev::Material>();
            Texture2D* textures[2];
            for (Texture2D*& texture : textures)
            {
                texture = CreateObjectFromCode<Texture2D>();
                texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0);
            }
            Mesh* mesh = MakeSlicedMesh();
            for (int i = 0; i < kImages; ++i)
            {
                float x = (float)(i % 16) * 40.0F, y = (float)(i / 16 % 28) * 40.0F;
                if (i % 3 == 2)
                    x += 20.0F;
                Zuvev::GameObject& image = MakeCornerRect("Image", &root.GetComponentTransform(), x, y, 40, 40);
                UI::CanvasRenderer& renderer = *static_cast<UI::CanvasRenderer*>(AddComponent(image, UI::CanvasRenderer::GetClassIDStatic(), nullptr, nullptr));
                renderer.SetMesh(mesh);
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(material, 0);
                renderer.SetTexture(textures[i % 2]);
                renderer.SetColor(ColorRGBAf(1.0F, 0.5F + 0.5F * (i % 2), 1.0F, 1.0F));
            }
            canvas->UpdateBatches(true);
            UI::WaitOnBatchGeneration(canvas->m_Batches);
            output.resize((size_t)canvas->m_Data.totalVertexCount * sizeof(UI::UIVertex));
            indices.resize(canvas->m_Data.totalIndexCount);
        }

        ScopedJobWorkers workers{4};
        RecordingGfxDevice device;
        TestScreenManager screen{640, 1136};
        UI::Canvas* canvas = nullptr;
        Zuvev::Material* material = nullptr;
        std::vector<uint8_t> output;
        std::vector<uint16_t> indices;
    };

    CanvasBench& Bench()
    {
        static CanvasBench* bench = new CanvasBench();
        return *bench;
    }
}

static void BM_CanvasBatchGeneration(benchmark::State& state)
{
    CanvasBench& bench = Bench();
    for (auto _ : state)
    {
        bench.canvas->m_Data.flags |= UI::kCanvasGeometryDirty;
        bench.canvas->UpdateBatches(false);
        UI::WaitOnBatchGeneration(bench.canvas->m_Batches);
    }
    if (bench.canvas->m_Batches.batches.empty())
        state.SkipWithError("no batches were made");
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_CanvasBatchGeneration)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_CanvasBatchGeneration_Baseline(benchmark::State& state)
{
    CanvasBench& bench = Bench();
    const dynamic_array<UI::UIInstruction>& requests = bench.canvas->m_Data.requests;
    for (auto _ : state)
    {
        UI::UIVertex* out = reinterpret_cast<UI::UIVertex*>(bench.output.data());
        uint16_t* outIndices = bench.indices.data();
        uint32_t base = 0;
        for (const UI::UIInstruction& request : requests)
        {
            const SharedMeshData& mesh = *request.meshData;
            const VertexData& data = mesh.m_VertexData;
            const SubMesh& sub = request.subMeshes[0];
            StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex, sub.firstVertex);
            StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal, sub.firstVertex);
            StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor, sub.firstVertex);
            StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0, sub.firstVertex);
            const Matrix4x4f& m = request.transform;
            const ColorRGBAf& c = request.color;
            for (uint32_t v = 0; v < sub.vertexCount; ++v, ++out)
            {
                out->position = m.MultiplyPoint3(positions[v]);
                out->normal = m.MultiplyVector3(normals[v]);
                const ColorRGBA32 vc = colors[v];
                out->color = ColorRGBA32(NormalizedToByte(vc.r / 255.0F * c.r), NormalizedToByte(vc.g / 255.0F * c.g), NormalizedToByte(vc.b / 255.0F * c.b),
                                         NormalizedToByte(vc.a / 255.0F * c.a));
                out->uv0 = uvs[v];
                out->uv1 = Vector2f(0.0F, 0.0F);
                out->tangent = Vector4f(m[0], m[1], m[2], -1.0F);
            }
            const uint16_t* source = reinterpret_cast<const uint16_t*>(mesh.m_IndexBuffer.data() + sub.firstByte);
            for (uint32_t i = 0; i < sub.indexCount; ++i)
                *outIndices++ = (uint16_t)(source[i] - sub.firstVertex + base);
            base += sub.vertexCount;
        }
        benchmark::DoNotOptimize(bench.output.data());
        benchmark::DoNotOptimize(bench.indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_CanvasBatchGeneration_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
