// A whole cull of 10,000 dynamic renderers, half of them in view, with the
// jobs run on the calling thread, against one plain loop over the same node
// and box arrays with the same layer, renderer, removal and plane tests that
// writes the surviving indices and then the visible nodes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Camera/Camera.h"

namespace
{
    const int kCullRenderers = 10000;

    // Renderers alternating in and out of an orthographic view; no worker threads.
    struct CullFixture
    {
        std::vector<std::unique_ptr<BoxRenderer>> renderers;
        std::vector<SceneNode> nodes;
        std::vector<AABB> bounds;
        SceneCullingParameters parameters;
        Camera* camera = nullptr;

        CullFixture()
        {
            EnsureAllClassesRegistered();
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            // The scene's own visibility pass is measured with the scene; the
            // scene is made first, so that the pass it registers is taken out.
            Zuvev::GetRendererScene();
            GlobalCallbacks::Get().sceneCulling.Unregister(&Zuvev::RendererScene::SceneAfterCullingOutputReady);
            camera = CreateObjectFromCode<Camera>();
            for (int i = 0; i < kCullRenderers; ++i)
            {
                renderers.push_back(std::make_unique<BoxRenderer>());
                BoxRenderer& r = *renderers.back();
                const float x = (i % 2 == 0 ? 0.0F : 50.0F) + (float)(i % 17) * 0.1F;
                r.m_Matrix.SetTranslate(Vector3f(x, (float)(i % 13) * 0.5F - 3.0F, -2.0F - (float)(i % 89)));
                SceneNode node;
                node.renderer = &r;
                nodes.push_back(node);
                bounds.push_back(r.GetTransformInfo().worldAABB);
            }
            SetOrthographicTestView(parameters);
            parameters.renderers[kDynamicRenderers] = { bounds.data(), nodes.data(), kCullRenderers };
        }
        ~CullFixture()
        {
            DestroySingleObject(camera);
            GlobalCallbacks::Get().sceneCulling.Register(&Zuvev::RendererScene::SceneAfterCullingOutputReady);
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
    };
}

static void BM_CullSceneDynamic(benchmark::State& state)
{
    CullFixture fixture;
    size_t visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        results.sceneCullParameters = fixture.parameters;
        results.sceneCullParameters.cullingOutput = &results.sceneCullingOutput;
        results.Init(nullptr);
        results.InitDynamic(results.sceneCullParameters.renderers);
        CullScene(results.sceneCullParameters, *fixture.camera, results);
        SyncFenceCullResults(results);
        visible = results.nodes.size();
        benchmark::DoNotOptimize(results.nodes.data());
    }
    if (visible != kCullRenderers / 2)
        state.SkipWithError("unexpected visible count");
}
BENCHMARK(BM_CullSceneDynamic);

static void BM_CullSceneDynamic_Baseline(benchmark::State& state)
{
    CullFixture fixture;
    const SceneCullingParameters& p = fixture.parameters;
    size_t visible = 0;
    for (auto _ : state)
    {
        std::unique_ptr<int[]> indices(new int[kCullRenderers]);
        int count = 0;
        for (int i = 0; i < kCullRenderers; ++i)
        {
            const SceneNode& node = fixture.nodes[i];
            if ((p.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.pendingRemoval != 0)
                continue;
            if (!IntersectAABBPlaneBoundsOptimized(fixture.bounds[i], p.optimizedCullingPlanes, p.optimizedCullingPlaneCount))
                continue;
            indices[count++] = i;
        }
        std::vector<VisibleNode> nodes(count);
        for (int i = 0; i < count; ++i)
        {
            BaseRenderer* renderer = fixture.nodes[indices[i]].renderer;
            nodes[i].renderer = renderer;
            static_cast<TransformInfo&>(nodes[i]) = renderer->GetTransformInfo();
        }
        visible = nodes.size();
        benchmark::DoNotOptimize(nodes.data());
    }
    if (visible != kCullRenderers / 2)
        state.SkipWithError("unexpected visible count");
}
BENCHMARK(BM_CullSceneDynamic_Baseline);
