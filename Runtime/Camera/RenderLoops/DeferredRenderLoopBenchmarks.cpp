// The G-buffer pass of the deferred shading loop: 1,000 objects of two
// deferred materials sorted and drawn through RenderGBuffer on the counting
// recording device, against plain C++ making the same device calls (a pass
// set-up and a stencil state when the material or the stencil value changes,
// one draw per object) after the same sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"

namespace
{
    const int kObjects = 1000;

    // One draw call per object, batched or not.
    class DrawRenderer : public BaseRenderer
    {
    public:
        DrawRenderer() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelAssigns&) override { GetGfxDevice().BeforeDrawCall(); }
        void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override
        {
            for (uint32_t i = 0; i < data.count; ++i)
                Render(0, channels);
        }
        int GetLayer() const override { return 0; }
        int GetMaterialCount() const override { return 1; }
        PPtr<Zuvev::Material> GetMaterial(int) const override { return material; }
        void UpdateTransformInfo() override {}

        PPtr<Zuvev::Material> material;
    };

    struct GBufferScene
    {
        GBufferScene()
        {
            EnsureObjectLifecycleInitialized();
            ManagerContextInitializeClasses();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            device.SetCopyDrawnBytes(false);
            SetGfxDevice(&device);
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.hasDeferredRenderLoop = true;
            caps.hasRenderToTexture = true;
            caps.hasHiddenSurfaceRemoval = true;
            caps.supportsRenderTextureFormat[0] = caps.supportsRenderTextureFormat[8] = true;
            RenderBufferManager::InitRenderBufferManager();
            SetRenderManagerPtr(&renderManager);
            cameraObject = &CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            camera = cameraObject->QueryComponent<Camera>();
            target = CreateObjectFromCode<RenderTexture>();
            target->SetWidth(64);
            target->SetHeight(64);
            camera->SetTargetTexture(target);
            camera->SetCurrentTargetTexture(target);
            renderManager.SetCurrentCamera(camera, camera->GetCameraRect(), camera->GetCameraRect(), false);
            loop = CreateRenderLoop(*camera);
            cullData.shadowDistance = 50.0F;
            loop->m_ShadowCullData = &cullData;

            for (int m = 0; m < 2; ++m)
            {
                Shader* shader = CreateObjectFromCode<Shader>();
                shader->SetScript("Shader \"Bench/Deferred\" { SubShader { Pass { Tags { \"LightMode\"=\"Deferred\" }"
                                  " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                                  " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
                shaders.push_back(shader);
                materials.push_back(Zuvev::Material::CreateMaterial(shader, 0));
            }
            renderers.resize(kObjects);
            nodes.resize(kObjects);  // before any record points into it
            for (int i = 0; i < kObjects; ++i)
            {
                DrawRenderer& renderer = renderers[(size_t)i];
                renderer.material = PPtr<Zuvev::Material>(materials[(size_t)(i % 2)]);
                // Every third object is lightmapped: the stencil value changes along the sorted list.
                if (i % 3 == 0)
                    renderer.m_LightmapIndices.staticIndex = 0;
                VisibleNode& node = nodes[(size_t)i];
                const float z = 2.0F + (float)((i * 7919) % kObjects) * 0.05F;
                node.worldMatrix.SetTranslate(Vector3f(0.0F, 0.0F, z));
                node.worldAABB = AABB(Vector3f(0.0F, 0.0F, z), Vector3f(0.5F, 0.5F, 0.5F));
                node.renderer = &renderer;
                RenderObjectData record = {};
                record.material = materials[(size_t)(i % 2)];
                record.shader = shaders[(size_t)(i % 2)];
                record.subShaderIndex = kSubShaderIndexUnset;
                record.lightmapIndices = renderer.m_LightmapIndices;
                record.distance = -z * z;
                record.distanceAlongView = z;
                record.visibleNode = &node;
                record.globalLayeringData = 0x80008000u;
                record.queueIndex = 2000;
                unsorted.push_back(record);
            }
        }

        RecordingGfxDevice device;
        RenderManager renderManager;
        Zuvev::GameObject* cameraObject = nullptr;
        Camera* camera = nullptr;
        RenderTexture* target = nullptr;
        RenderLoop* loop = nullptr;
        ShadowCullData cullData;
        std::vector<Shader*> shaders;
        std::vector<Zuvev::Material*> materials;
        std::deque<DrawRenderer> renderers;
        std::vector<VisibleNode> nodes;
        RenderObjectDataContainer unsorted{ kMemTempAlloc };
    };

    // Made once and kept for the process: at exit another benchmark's device,
    // destroyed by then, may be the current one.
    GBufferScene& GetScene()
    {
        static GBufferScene* scene = new GBufferScene;
        return *scene;
    }
}

static void BM_DeferredGBufferPass(benchmark::State& state)
{
    GBufferScene& scene = GetScene();
    const LightingLayers layers(0);
    RenderObjectDataContainer objects(kMemTempAlloc), forward(kMemTempAlloc);
    for (auto _ : state)
    {
        objects = scene.unsorted;
        forward.resize_uninitialized(0);
        std::sort(objects.begin(), objects.end(), RenderDeferredObjectSorter{ false });
        DeferredRenderLoop loop(*scene.loop, objects);
        RenderTexture* gbuffer[kGBufferCount] = {};
        MinMaxAABB bounds;
        bool receivers = false;
        loop.RenderGBuffer(scene.target, layers, forward, receivers, bounds, gbuffer, false, false);
        CleanupAfterRenderLoop(*scene.loop);
        benchmark::DoNotOptimize(receivers);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DeferredGBufferPass);

static void BM_DeferredGBufferPass_Baseline(benchmark::State& state)
{
    GBufferScene& scene = GetScene();
    GfxDevice& device = scene.device;
    ShaderPassContext& context = GetSharedPassContext();
    GfxStencilState description = {};
    description.stencilEnable = true;
    description.readMask = 0xFF;
    description.writeMask = 0xEF;
    description.stencilFuncFront = description.stencilFuncBack = 8;
    description.stencilPassOpFront = description.stencilPassOpBack = 2;
    RenderObjectDataContainer objects(kMemTempAlloc);
    for (auto _ : state)
    {
        objects = scene.unsorted;
        std::sort(objects.begin(), objects.end(), RenderDeferredObjectSorter{ false });
        const DeviceStencilState* stencil = device.CreateStencilState(description);
        const Zuvev::Material* lastMaterial = nullptr;
        int lastStencil = -1;
        const ChannelAssigns* channels = nullptr;
        for (const RenderObjectData& object : objects)
        {
            const int value = 0x80 | (object.lightmapIndices.staticIndex < 0xFFFE ? 0 : 0x40);
            if (object.material != lastMaterial || value != lastStencil)
            {
                DadedoRoz::IntShader& shader = *object.shader->GetShader();
                const int subShader = shader.GetSubShaderIndexForRenderPath(4);
                channels = object.material->SetPassFast(shader.GetSubShader(subShader).GetPass(0), context, object.shader, 0);
                device.SetStencilState(stencil, value);
                lastMaterial = object.material;
                lastStencil = value;
            }
            if (channels != nullptr)
            {
                device.SetWorldMatrix(object.visibleNode->worldMatrix);
                object.visibleNode->renderer->Render(object.subsetIndex, *channels);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DeferredGBufferPass_Baseline);
