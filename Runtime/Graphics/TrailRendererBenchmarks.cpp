#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"

namespace
{
    const int kTrails = 128;
    const int kPoints = 50;

    // 128 trails of 50 points each on a wavy path, a camera looking at them
    // and a counting device whose dynamic buffer the strips go into.
    struct TrailScene
    {
        TrailScene() : previous(GetUncheckedGfxDevice())
        {
            EnsureObjectLifecycleInitialized();
            device.SetCountingOnly(true);
            device.SetCopyDrawnBytes(false);
            SetGfxDevice(&device);
            cameraObject = &CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            cameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(0.0F, 0.0F, -50.0F));
            camera = cameraObject->QueryComponent<Camera>();
            for (int t = 0; t < kTrails; ++t)
            {
                Zuvev::GameObject& object = CreateGameObjectWithHideFlags("Trail", true, 0, "Transform", "TrailRenderer", nullptr);
                objects.push_back(&object);
                TrailRenderer& trail = *object.QueryComponent<TrailRenderer>();
                trail.SetTime(1000.0F);
                trail.SetEndWidth(0.25F);
                std::vector<Vector3f> path;
                for (int p = 0; p < kPoints; ++p)
                {
                    const Vector3f position((float)p * 0.5F, (float)t + ((p & 1) != 0 ? 0.25F : 0.0F), (float)(p % 7) * 0.1F);
                    object.QueryComponent<Transform>()->SetPosition(position);
                    trail.UpdateRenderer();
                    path.insert(path.begin(), position);  // newest first, as the strips are built
                }
                trails.push_back(&trail);
                paths.push_back(path);
            }
        }
        ~TrailScene()
        {
            for (Zuvev::GameObject* object : objects)
                DestroyObjectHighLevel(object);
            DestroyObjectHighLevel(cameraObject);
            SetGfxDevice(previous);
        }

        void NextFrame()
        {
            DynamicVBO::NextFrame();
            device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
        }

        RecordingGfxDevice device;
        GfxDevice* previous;
        Zuvev::GameObject* cameraObject;
        Camera* camera;
        std::vector<Zuvev::GameObject*> objects;
        std::vector<TrailRenderer*> trails;
        std::vector<std::vector<Vector3f> > paths;
    };
}

// The visible trails' strips after culling: job data, one chunk and one
// fence, the geometry jobs run on the calling thread into the dynamic buffer.
static void BM_TrailStrips(benchmark::State& state)
{
    TrailScene scene;
    std::vector<BaseRenderer*> visible(scene.trails.begin(), scene.trails.end());
    for (auto _ : state)
    {
        scene.NextFrame();
        TrailRenderer::RendererCullingOutputReady(visible.data(), (int)visible.size(), *scene.camera);
        benchmark::DoNotOptimize(scene.trails[0]->GetChunkHandle().vbPtr);
    }
    state.SetItemsProcessed(state.iterations() * kTrails);
}
BENCHMARK(BM_TrailStrips);

// The same strips built directly into one buffer.
static void BM_TrailStrips_Baseline(benchmark::State& state)
{
    TrailScene scene;
    std::vector<LineVertex> buffer((size_t)kTrails * kPoints * 2);
    LineParameters parameters;
    parameters.gradient = scene.trails[0]->GetColors();
    parameters.worldToCamera = scene.camera->GetWorldToCameraMatrix();
    parameters.cameraToWorld = scene.camera->GetCameraToWorldMatrix();
    parameters.startWidth = 1.0F;
    parameters.endWidth = 0.25F;
    MinMaxAABB bounds;
    parameters.outAABB = &bounds;
    for (auto _ : state)
    {
        for (int t = 0; t < kTrails; ++t)
        {
            parameters.outVertices = &buffer[(size_t)t * kPoints * 2];
            Build3DLine(&parameters, scene.paths[(size_t)t].data(), kPoints);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTrails);
}
BENCHMARK(BM_TrailStrips_Baseline);
