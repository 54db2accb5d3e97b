// One camera's frame through the render manager (RenderCameras(0)) over
// 10,000 quad mesh renderers of two materials, half of them in view, with no
// worker threads and dynamic batching off, on the counting recording device:
// the cull, the object and pass lists, their sort and the state work. The
// baseline is plain C++ over the same data: the same boxes tested against the
// same planes, the visible ones sorted by material and depth, and the same
// device calls (a pass set-up on each material change, a matrix and a draw
// per object).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using Zuvev::Material;

namespace
{
    const int kRenderers = 10000;

    template<class T>
    T* MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager->Reset();
        SetManagerPtrInContext(slot, manager);
        return manager;
    }

    // A camera at the origin looking along +z; the even renderers lie in front
    // of it, the odd ones behind it, alternating between the two materials in
    // runs of three so that neither order matches the sorted one.
    struct FrameScene
    {
        RecordingGfxDevice device;
        TestScreenManager screen{ 800, 600 };
        QualitySettings* quality = nullptr;
        LightmapSettings* lightmaps = nullptr;
        BuildSettings* build = nullptr;
        Material* materials[2] = {};
        Mesh* quad = nullptr;
        Zuvev::GameObject* cameraObject = nullptr;
        Camera* camera = nullptr;
        std::vector<MeshRenderer*> renderers;
        std::vector<int> materialOf;

        FrameScene()
        {
            EnsureObjectLifecycleInitialized();
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            device.SetCopyDrawnBytes(false);
            SetGfxDevice(&device);
            DadedoRoz::InitDadedoRoz();
            quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
            QualitySettings::QualitySetting level = quality->GetCurrent();
            level.antiAliasing = 0;
            quality->SetQualitySettings({ level }, 0);
            lightmaps = MakeManager<LightmapSettings>(ManagerContext::kLightmapSettings);
            build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
            build->enableDynamicBatching = false;
            RenderManager::InitializeClass();
            InitRenderBufferManager();
            SetScreenManager(&screen);

            for (int m = 0; m < 2; ++m)
            {
                Shader* shader = CreateObjectFromCode<Shader>();
                shader->SetScript(std::string("Shader \"Bench/Frame") + (char)('A' + m) + "\" { SubShader { Pass {"
                                  " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                                  " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
                materials[m] = Material::CreateMaterial(shader, 0);
            }
            quad = CreateObjectFromCode<Mesh>();
            const Vector3f positions[4] = { Vector3f(-0.5F, -0.5F, 0), Vector3f(0.5F, -0.5F, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(-0.5F, 0.5F, 0) };
            quad->SetVertices(positions, 4);
            const uint32_t indices[6] = { 0, 2, 1, 0, 3, 2 };
            quad->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            quad->UploadMeshData(false);

            cameraObject = &CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            camera = cameraObject->QueryComponent<Camera>();
            camera->SetClearFlags(Camera::kSolidColor);
            camera->SetNear(0.3F);
            camera->SetFar(200.0F);
            for (int i = 0; i < kRenderers; ++i)
            {
                Zuvev::GameObject& object = CreateGameObjectWithHideFlags("Quad", true, 0, "Transform", "MeshFilter", "MeshRenderer", nullptr);
                const float side = (i % 2 == 0) ? 1.0F : -1.0F;
                object.QueryComponent<Transform>()->SetPosition(
                    Vector3f((float)(i % 21) - 10.0F, (float)(i % 15) - 7.0F, side * (20.0F + (float)(i % 97))));
                object.QueryComponent<MeshFilter>()->SetSharedMesh(quad);
                MeshRenderer& renderer = *object.QueryComponent<MeshRenderer>();
                const int material = (i / 3) % 2;
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(materials[material], 0);
                renderers.push_back(&renderer);
                materialOf.push_back(material);
            }
            // The renderers' scene entries and bounds settle in the first frame.
            RenderManager::UpdateAllRenderers();
            GetRenderManager().RenderCameras(0);
        }
    };

    // Made once and kept for the process.
    FrameScene& Scene()
    {
        static FrameScene* s_Scene = new FrameScene;
        return *s_Scene;
    }

    // The scene's build settings stay installed after its runs: dynamic
    // batching is off only while they run, so later benchmarks batch.
    struct DynamicBatchingOff
    {
        explicit DynamicBatchingOff(BuildSettings& settings) : build(settings) { build.enableDynamicBatching = false; }
        ~DynamicBatchingOff() { build.enableDynamicBatching = true; }
        BuildSettings& build;
    };

    // The draws of one more frame.
    template<class Frame>
    int DrawsOfOneFrame(const RecordingGfxDevice& device, Frame frame)
    {
        const int before = device.GetCallCount(RecordingGfxDevice::kDrawBuffers);
        frame();
        return device.GetCallCount(RecordingGfxDevice::kDrawBuffers) - before;
    }

    struct PlainVisible
    {
        int material;
        float depth;
        int index;
    };
}

static void BM_CameraFrameCPU(benchmark::State& state)
{
    FrameScene& scene = Scene();
    DynamicBatchingOff batchingOff(*scene.build);
    RenderManager& manager = GetRenderManager();
    for (auto _ : state)
        manager.RenderCameras(0);
    const int draws = DrawsOfOneFrame(scene.device, [&] { manager.RenderCameras(0); });
    state.counters["draws"] = draws;
    if (draws != kRenderers / 2)
        state.SkipWithError(("unexpected draw count " + std::to_string(draws)).c_str());
}
BENCHMARK(BM_CameraFrameCPU)->Unit(benchmark::kMicrosecond);

static void BM_CameraFrameCPU_Baseline(benchmark::State& state)
{
    FrameScene& scene = Scene();
    DynamicBatchingOff batchingOff(*scene.build);
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    // The boxes and matrices the renderers hold, read in place.
    std::vector<const TransformInfo*> infos;
    for (MeshRenderer* renderer : scene.renderers)
        infos.push_back(&renderer->GetTransformInfo());
    std::vector<PlainVisible> visible;
    auto frame = [&] {
        const Camera& camera = *scene.camera;
        Plane planes[6];
        ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
        Vector4f optimized[8];
        const int planeCount = PrepareOptimizedPlanes(planes, 6, optimized);
        const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
        visible.clear();
        for (int i = 0; i < kRenderers; ++i)
        {
            const TransformInfo& info = *infos[i];
            if (!IntersectAABBPlaneBoundsOptimized(info.worldAABB, optimized, planeCount))
                continue;
            const float depth = -view.MultiplyPoint3(info.worldAABB.GetCenter()).z;
            visible.push_back(PlainVisible{ scene.materialOf[i], depth, i });
        }
        std::sort(visible.begin(), visible.end(), [](const PlainVisible& a, const PlainVisible& b) {
            return a.material != b.material ? a.material < b.material : a.depth < b.depth;
        });
        device.SetViewport(RectInt(0, 0, 800, 600));
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
        device.SetViewMatrix(view);
        device.Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        int current = -1;
        const ChannelAssigns* channels = nullptr;
        for (const PlainVisible& object : visible)
        {
            if (object.material != current)
            {
                current = object.material;
                Material& material = *scene.materials[current];
                channels = material.SetPassSlow(0, passContext, material.GetShader()->GetActiveSubShaderIndex());
            }
            device.SetWorldMatrix(infos[object.index]->worldMatrix);
            DrawUtil::DrawMeshRaw(*channels, *scene.quad, 0, 0, nullptr);
        }
        benchmark::DoNotOptimize(visible.data());
    };
    for (auto _ : state)
        frame();
    const int draws = DrawsOfOneFrame(scene.device, frame);
    state.counters["draws"] = draws;
    if (draws != kRenderers / 2)
        state.SkipWithError(("unexpected draw count " + std::to_string(draws)).c_str());
}
BENCHMARK(BM_CameraFrameCPU_Baseline)->Unit(benchmark::kMicrosecond);
