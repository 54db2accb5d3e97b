// Flattening renderers into a render node queue against plain struct copies
// into a reserved vector with the same reference counting, and the renderer
// scene's bounds refresh and invisibility pass against the same box
// transforms and byte moves over plain arrays.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using Zuvev::Material;

namespace
{
    const int kFlattenRenderers = 1000;
    const int kSceneRenderers = 10000;
    const int kMovedRenderers = 1000;

    // A renderer with two material slots whose update is one box transform.
    class BenchRenderer : public BaseRenderer
    {
    public:
        BenchRenderer() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelAssigns&) override {}
        int GetLayer() const override { return 0; }
        int GetMaterialCount() const override { return 2; }
        PPtr<Material> GetMaterial(int index) const override { return m_Materials[index]; }
        void UpdateTransformInfo() override
        {
            m_TransformInfo.worldMatrix = m_Matrix;
            m_TransformInfo.localAABB = m_Local;
            TransformAABB(m_Local, m_Matrix, m_TransformInfo.worldAABB);
        }
        PPtr<Material> m_Materials[2];
        Matrix4x4f m_Matrix = Matrix4x4f::identity;
        AABB m_Local = AABB(Vector3f::zero, Vector3f::one);
    };

    struct Fixture
    {
        RecordingGfxDevice device;
        Material* materials[2] = {};
        std::vector<std::unique_ptr<BenchRenderer>> renderers;

        Fixture()
        {
            EnsureAllClassesRegistered();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            Shader* shader = CreateObjectFromCode<Shader>();
            shader->SetScript("Shader \"Bench/Plain\" { SubShader { Pass {"
                              " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                              " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
            materials[0] = Material::CreateMaterial(shader, 0);
            materials[1] = Material::CreateMaterial(shader, 0);
            for (int i = 0; i < kFlattenRenderers; ++i)
            {
                renderers.push_back(std::make_unique<BenchRenderer>());
                renderers.back()->m_Materials[0] = materials[0];
                renderers.back()->m_Materials[1] = materials[1];
                renderers.back()->m_Matrix.SetTranslate(Vector3f((float)i, 0, 0));
            }
        }
    };

    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }

    // What the baseline copies per node.
    struct PlainNode
    {
        Matrix4x4f worldMatrix;
        AABB worldAABB;
        int32_t values[10];
        void* renderer;
        void* materials[2];
    };
}

static void BM_FlattenToRenderQueue(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    RenderNodeQueue queue;
    for (auto _ : state)
    {
        for (const std::unique_ptr<BenchRenderer>& renderer : fixture.renderers)
            renderer->AddAsRenderNode(queue, -1, -1, -1);
        benchmark::DoNotOptimize(queue[queue.size() - 1].worldAABB);
        queue.Cleanup();
    }
    state.SetItemsProcessed(state.iterations() * kFlattenRenderers);
}
BENCHMARK(BM_FlattenToRenderQueue);

static void BM_FlattenToRenderQueue_Baseline(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::atomic<int> counts[2] = {{1}, {1}};
    for (auto _ : state)
    {
        std::vector<PlainNode> nodes;
        nodes.reserve(kFlattenRenderers);
        for (const std::unique_ptr<BenchRenderer>& renderer : fixture.renderers)
        {
            const TransformInfo& info = renderer->GetTransformInfo();
            PlainNode& node = nodes.emplace_back();
            node.worldMatrix = info.worldMatrix;
            node.worldAABB = info.worldAABB;
            node.values[0] = -1;
            node.values[1] = -1;
            node.values[2] = info.transformType;
            node.values[3] = 2;
            node.values[4] = renderer->m_LightmapIndices.staticIndex;
            node.values[5] = renderer->m_LightmapIndices.realtimeIndex;
            node.values[6] = renderer->m_ReflectionProbeUsage;
            node.values[7] = -1;
            node.values[8] = renderer->m_RendererType;
            node.values[9] = renderer->m_CastShadows;
            node.renderer = renderer.get();
            for (int m = 0; m < 2; ++m)
            {
                counts[m].fetch_add(1, std::memory_order_relaxed);
                node.materials[m] = &counts[m];
            }
        }
        benchmark::DoNotOptimize(nodes.back().worldAABB);
        for (PlainNode& node : nodes)
            for (int m = 0; m < 2; ++m)
                static_cast<std::atomic<int>*>(node.materials[m])->fetch_sub(1, std::memory_order_acq_rel);
    }
    state.SetItemsProcessed(state.iterations() * kFlattenRenderers);
}
BENCHMARK(BM_FlattenToRenderQueue_Baseline);

namespace
{
    struct SceneFixture
    {
        std::vector<std::unique_ptr<BenchRenderer>> renderers;
        std::vector<int> handles;

        SceneFixture()
        {
            Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
            for (int i = 0; i < kSceneRenderers; ++i)
            {
                renderers.push_back(std::make_unique<BenchRenderer>());
                renderers.back()->m_Matrix.SetTranslate(Vector3f((float)i, 0, 0));
                handles.push_back(scene.AddRenderer(renderers.back().get()));
            }
        }
    };

    SceneFixture& GetSceneFixture()
    {
        static SceneFixture fixture;
        return fixture;
    }
}

static void BM_RendererSceneBoundsRefresh(benchmark::State& state)
{
    SceneFixture& fixture = GetSceneFixture();
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    const int stride = kSceneRenderers / kMovedRenderers;
    for (auto _ : state)
    {
        for (int i = 0; i < kSceneRenderers; i += stride)
        {
            fixture.renderers[i]->m_TransformDirty = true;
            scene.SetDirtyAABB(fixture.handles[i]);
        }
        scene.RecalculateDirtyBounds();
        scene.NotifyInvisible();
        benchmark::DoNotOptimize(scene.GetRendererAABB(0));
    }
    state.SetItemsProcessed(state.iterations() * kMovedRenderers);
}
BENCHMARK(BM_RendererSceneBoundsRefresh);

static void BM_RendererSceneBoundsRefresh_Baseline(benchmark::State& state)
{
    SceneFixture& fixture = GetSceneFixture();
    std::vector<AABB> bounds(kSceneRenderers);
    std::vector<uint8_t> visibility(kSceneRenderers, 0);
    const int stride = kSceneRenderers / kMovedRenderers;
    for (auto _ : state)
    {
        for (int i = 0; i < kSceneRenderers; i += stride)
        {
            const BenchRenderer& renderer = *fixture.renderers[i];
            TransformAABB(renderer.m_Local, renderer.m_Matrix, bounds[i]);
        }
        for (uint8_t& bits : visibility)
            bits = (uint8_t)((bits & 1) << 1);
        benchmark::DoNotOptimize(bounds[0]);
        benchmark::DoNotOptimize(visibility.data());
    }
    state.SetItemsProcessed(state.iterations() * kMovedRenderers);
}
BENCHMARK(BM_RendererSceneBoundsRefresh_Baseline);
