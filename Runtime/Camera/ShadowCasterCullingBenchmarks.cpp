// Shadow caster culling of a directional light and four point lights over
// 20,000 renderers (the camera's light cull made their entries once; jobs on
// the calling thread), against plain C++ building the same planes and making
// the same plane, caster and sphere tests of the same boxes into the same
// index lists.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
    const int kRenderers = 20000;

    uint32_t s_Seed = 4321;
    float Random01()
    {
        s_Seed = s_Seed * 1664525u + 1013904223u;
        return (float)(s_Seed >> 8) / (float)(1u << 24);
    }

    // A camera at the origin looking along +z (far 100, 50 m of shadows), a
    // sun shining down and ahead, four point lights of range 8 in view, and
    // boxes scattered 100 m around.
    struct CasterScene
    {
        TestScreenManager screen{ 800, 600 };
        QualitySettings* quality = nullptr;
        Camera* camera = nullptr;
        std::vector<int> objects;
        std::vector<std::unique_ptr<BoxRenderer>> renderers;
        std::vector<SceneNode> nodes;
        std::vector<AABB> bounds;
        std::unique_ptr<CullResults> results;

        CasterScene()
        {
            EnsureObjectLifecycleInitialized();
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            SetScreenManager(&screen);
            quality = CreateObjectFromCode<QualitySettings>();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
            std::vector<QualitySettings::QualitySetting> levels = quality->GetQualitySettings();
            for (QualitySettings::QualitySetting& level : levels)
            {
                level.shadows = 1;
                level.shadowDistance = 50.0F;
                level.shadowProjection = 0;
            }
            quality->SetQualitySettings(levels, quality->GetCurrentIndex());
            Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            objects.push_back(cameraObject.GetInstanceID());
            camera = cameraObject.QueryComponent<Camera>();
            camera->SetFar(100.0F);
            AddLight(kLightDirectional, Vector3f::zero, Vector3f(60.0F, 20.0F, 0.0F));
            for (int i = 0; i < 4; ++i)
                AddLight(kLightPoint, Vector3f(-12.0F + 8.0F * (float)i, 2.0F, 20.0F + 5.0F * (float)i), Vector3f::zero);
            s_Seed = 4321;
            for (int i = 0; i < kRenderers; ++i)
            {
                renderers.push_back(std::make_unique<BoxRenderer>(0.3F + Random01()));
                BoxRenderer& r = *renderers.back();
                r.m_Matrix.SetTranslate(Vector3f(Random01() * 200.0F - 100.0F, Random01() * 20.0F - 5.0F, Random01() * 200.0F - 100.0F));
                r.UpdateTransformInfo();
                SceneNode node;
                node.renderer = &r;
                nodes.push_back(node);
                bounds.push_back(r.m_TransformInfo.worldAABB);
            }
            results = std::make_unique<CullResults>();
            SceneCullingParameters& p = results->sceneCullParameters;
            Plane planes[6];
            ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
            SetCullingPlanes(p, planes, 6);
            p.cullingMask = camera->GetCullingMask();
            p.cullLights = true;
            p.renderPath = 1;
            p.forwardRendering = true;
            p.shadows = true;
            p.renderers[kCameraIntermediate].nodes = nodes.data();
            p.renderers[kCameraIntermediate].bounds = bounds.data();
            p.renderers[kCameraIntermediate].rendererCount = kRenderers;
            p.cullingOutput = &results->sceneCullingOutput;
            SetupShadowCullData(*camera, camera->GetPosition(), results->shaderReplaceData, &p, results->shadowCullDataStorage);
            results->shadowCullData = &results->shadowCullDataStorage;
            results->Init(nullptr);
            results->InitDynamic(p.renderers);
            CullLights(p, *results);
            for (ShadowedLight& light : results->shadowedLights)
                SyncFence(light.casterCullingFence);
        }
        ~CasterScene()
        {
            results.reset();
            for (int id : objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(quality);
            SetScreenManager(nullptr);
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
        void AddLight(LightType type, const Vector3f& position, const Vector3f& euler)
        {
            Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Lamp", true, 0, "Transform", "Light", nullptr);
            objects.push_back(go.GetInstanceID());
            Light& light = *go.QueryComponent<Light>();
            light.SetType(type);
            light.SetRange(8.0F);
            light.SetShadowType(kShadowHard);
            Transform& transform = *go.QueryComponent<Transform>();
            transform.SetPosition(position);
            transform.SetRotation(EulerToQuaternion(euler * (float)(M_PI / 180.0)));
        }
        size_t CasterCount() const
        {
            size_t total = 0;
            for (const ShadowedLight& light : results->shadowedLights)
                total += (size_t)light.casterOutput.visible[kCameraIntermediate].size;
            return total;
        }
    };
}

static void BM_ShadowCasterCulling(benchmark::State& state)
{
    CasterScene scene;
    CullResults& results = *scene.results;
    const int lights = (int)results.shadowedLights.size();
    for (auto _ : state)
    {
        CullDirectionalShadowCasters(1, results.sceneCullParameters, results);
        CullLocalLightShadowCasters(1, lights, false, results);
        for (ShadowedLight& light : results.shadowedLights)
            SyncFence(light.casterCullingFence);
        benchmark::DoNotOptimize(results.shadowedLights.data());
    }
    state.counters["casters"] = (double)scene.CasterCount();
    if (lights != 5 || scene.CasterCount() == 0)
        state.SkipWithError("unexpected shadowed lights");
}
BENCHMARK(BM_ShadowCasterCulling)->Unit(benchmark::kMicrosecond);

static void BM_ShadowCasterCulling_Baseline(benchmark::State& state)
{
    CasterScene scene;
    CullResults& results = *scene.results;
    const ShadowCullData& data = *results.shadowCullData;
    const SceneCullingParameters& camera = results.sceneCullParameters;
    const int lights = (int)results.shadowedLights.size();
    std::vector<std::vector<int>> lists((size_t)lights, std::vector<int>((size_t)kRenderers));
    size_t total = 0;
    for (auto _ : state)
    {
        total = 0;
        for (int l = 0; l < lights; ++l)
        {
            const ActiveLight& active = results.activeLights.lights[results.shadowedLights[(size_t)l].activeLightIndex];
            const SharedLightData& light = *active.light;
            const bool directional = light.GetType() == kLightDirectional;
            const Vector3f vector = directional ? light.m_LocalToWorld.GetAxisZ() : light.m_LocalToWorld.GetPosition();
            const bool noSkip[6] = {};
            ShadowCasterCull cull;
            CalculateShadowCasterCull(false, data.shadowCullPlanes, data.clipToWorld, data.eyePos, 1.0F, data.shadowDistance / data.projectionFar,
                                      light.GetType(), vector, noSkip, cull);
            const Sphere sphere(light.m_LocalToWorld.GetPosition(), light.m_Range);
            const uint32_t mask = light.m_CullingMask & camera.cullingMask;
            int* out = lists[(size_t)l].data();
            int count = 0;
            for (int i = 0; i < kRenderers; ++i)
            {
                const SceneNode& node = scene.nodes[(size_t)i];
                const AABB& box = scene.bounds[(size_t)i];
                if (!IntersectAABBPlaneBounds(box, cull.planes, cull.count))
                    continue;
                if (node.renderer == nullptr || node.pendingRemoval != 0 || (mask & (1u << (node.layer & 31))) == 0 ||
                    node.renderer->GetShadowCastingMode() == kShadowCastingOff)
                    continue;
                if (!directional && !IntersectAABBSphere(box, sphere))
                    continue;
                out[count++] = i;
            }
            total += (size_t)count;
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["casters"] = (double)total;
    if (total != scene.CasterCount())
        state.SkipWithError("the plain cull kept other casters");
}
BENCHMARK(BM_ShadowCasterCulling_Baseline)->Unit(benchmark::kMicrosecond);
