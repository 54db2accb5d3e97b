// A camera's light culling and per-object light lists (64 point lights over
// 10,000 renderers, about three lights each, the jobs on the job system's
// calling thread), against plain C++ with the same sphere-frustum and
// box-sphere tests, keys and per-renderer sorts into the same arrays; and the
// forward light setup of 10,000 objects of six lights each, against a plain
// loop filling the same slots by the same rule with the same SH calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

namespace
{
    const int kLights = 64;
    const int kRenderers = 10000;

    uint32_t s_Seed = 12345;
    float Random01()
    {
        s_Seed = s_Seed * 1664525u + 1013904223u;
        return (float)(s_Seed >> 8) / (float)(1u << 24);
    }

    // A camera at the origin looking along +z; point lights of range 5 and a
    // 100 x 100 grid of small renderers on the ground 10 to 50 m ahead.
    struct LightScene
    {
        TestScreenManager screen{ 800, 600 };
        Camera* camera = nullptr;
        std::vector<int> objects;
        std::vector<const SharedLightData*> lights;
        std::vector<std::unique_ptr<BoxRenderer>> renderers;
        dynamic_array<VisibleNode> nodes{ kMemTempJobAlloc };
        SceneCullingParameters parameters;

        LightScene()
        {
            EnsureObjectLifecycleInitialized();
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            SetScreenManager(&screen);
            Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            objects.push_back(cameraObject.GetInstanceID());
            camera = cameraObject.QueryComponent<Camera>();
            camera->SetFar(100.0F);
            s_Seed = 12345;
            for (int i = 0; i < kLights; ++i)
            {
                Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Lamp", true, 0, "Transform", "Light", nullptr);
                objects.push_back(go.GetInstanceID());
                Light& light = *go.QueryComponent<Light>();
                light.SetType(kLightPoint);
                light.SetRange(5.0F);
                light.SetShadowType(kShadowNone);
                go.QueryComponent<Transform>()->SetPosition(Vector3f(Random01() * 40.0F - 20.0F, 0.5F, 10.0F + Random01() * 40.0F));
            }
            // Read after every change: each change replaced the record.
            for (int i = 1; i <= kLights; ++i)
                lights.push_back(&static_cast<Zuvev::GameObject*>(Object::IDToPointer(objects[(size_t)i]))->QueryComponent<Light>()->GetLightData());
            for (int i = 0; i < kRenderers; ++i)
            {
                renderers.push_back(std::make_unique<BoxRenderer>(0.2F));
                BoxRenderer& r = *renderers.back();
                r.m_Matrix.SetTranslate(Vector3f(-20.0F + 0.4F * (float)(i % 100), 0.0F, 10.0F + 0.4F * (float)(i / 100)));
                VisibleNode& node = *nodes.push_back_construct();
                static_cast<TransformInfo&>(node) = r.GetTransformInfo();
                node.renderer = &r;
            }
            Plane planes[6];
            ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
            SetCullingPlanes(parameters, planes, 6);
            parameters.cullingMask = camera->GetCullingMask();
            parameters.cullLights = true;
            parameters.renderPath = 1;
        }
        ~LightScene()
        {
            for (int id : objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetScreenManager(nullptr);
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
    };
}

static void BM_LightCulling(benchmark::State& state)
{
    LightScene scene;
    CullResults results;
    SetupShadowCullData(*scene.camera, scene.camera->GetPosition(), results.shaderReplaceData, &scene.parameters,
                        results.shadowCullDataStorage);
    results.shadowCullData = &results.shadowCullDataStorage;
    for (auto _ : state)
    {
        CullLights(scene.parameters, results);
        JobFence fence;
        CullAllPerObjectLights(fence, 1, scene.nodes.data(), (int)scene.nodes.size(), results.activeLights, results.culledLights,
                               results.perNodeLightOffsets);
        SyncFence(fence);
        benchmark::DoNotOptimize(results.culledLights.data());
    }
    state.counters["pairs"] = (double)results.culledLights.size();
    if (results.activeLights.lights.size() != (size_t)kLights || results.culledLights.size() < (size_t)kRenderers)
        state.SkipWithError("unexpected light counts");
}
BENCHMARK(BM_LightCulling)->Unit(benchmark::kMicrosecond);

static void BM_LightCulling_Baseline(benchmark::State& state)
{
    LightScene scene;
    const SceneCullingParameters& p = scene.parameters;
    const std::vector<const SharedLightData*>& lights = scene.lights;
    dynamic_array<CulledLight> culled(kMemTempJobAlloc);
    dynamic_array<uint32_t> offsets(kMemTempJobAlloc);
    struct PlainLight
    {
        Sphere sphere;
        float luminance;
    };
    std::vector<PlainLight> visible;
    visible.reserve(lights.size());
    for (auto _ : state)
    {
        visible.clear();
        for (const SharedLightData* light : lights)
        {
            const Vector3f position = light->GetPosition();
            const float d = PointDistanceToFrustum(Vector4f(position.x, position.y, position.z, light->m_Range), p.cullingPlanes,
                                                   p.cullingPlaneCount);
            // Within one radius of the frustum: on or off screen.
            if (d < 2.0F * light->m_Range)
                visible.push_back(PlainLight{ Sphere(position, light->m_Range), light->GetLuminance() });
        }
        culled.clear();
        culled.reserve((size_t)kRenderers * 5);
        offsets.resize_uninitialized((size_t)kRenderers + 1);
        for (int n = 0; n < kRenderers; ++n)
        {
            const VisibleNode& node = scene.nodes[(size_t)n];
            const size_t first = culled.size();
            offsets[(size_t)n] = (uint32_t)first;
            const Vector3f centre = node.worldAABB.GetCenter();
            for (size_t i = 0; i < visible.size(); ++i)
            {
                const Sphere& sphere = visible[i].sphere;
                if (!IntersectAABBSphere(node.worldAABB, sphere) ||
                    !IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, (TransformType)node.transformType, sphere))
                    continue;
                const float r = sphere.GetRadius();
                const float key = visible[i].luminance / (1.0F + 25.0F * SqrMagnitude(centre - sphere.GetCenter()) / (r * r));
                culled.push_back(CulledLight{ (uint32_t)i, key });
            }
            std::sort(culled.begin() + first, culled.end(), [](const CulledLight& a, const CulledLight& b) { return a.key > b.key; });
        }
        offsets[(size_t)kRenderers] = (uint32_t)culled.size();
        benchmark::DoNotOptimize(culled.data());
    }
    state.counters["pairs"] = (double)culled.size();
    if (visible.size() != (size_t)kLights || culled.size() < (size_t)kRenderers)
        state.SkipWithError("unexpected light counts");
}
BENCHMARK(BM_LightCulling_Baseline)->Unit(benchmark::kMicrosecond);

namespace
{
    const int kObjects = 10000;
    const int kLightsPerObject = 6;
    const int kPixelLights = 2;

    // A main directional light and five point lights around each object,
    // their keys in a different order per object.
    struct ForwardScene
    {
        std::vector<std::unique_ptr<SharedLightData>> data;
        ActiveLights active;
        std::vector<std::unique_ptr<BoxRenderer>> renderers;
        std::vector<VisibleNode> nodes;
        std::vector<CulledLight> lists;
        FindForwardLightsParams params;

        ForwardScene()
        {
            EnsureObjectLifecycleInitialized();
            s_Seed = 777;
            for (int i = 0; i < kLightsPerObject; ++i)
            {
                data.push_back(std::make_unique<SharedLightData>());
                SharedLightData& light = *data.back();
                light.m_Type = i == 0 ? kLightDirectional : kLightPoint;
                light.m_Range = 8.0F;
                light.m_Shadows.m_Type = kShadowNone;
                light.m_LocalToWorld.SetTranslate(Vector3f((float)i * 2.0F - 5.0F, 1.0F, 3.0F));
                light.Precalc();
                ActiveLight& record = *active.lights.push_back_construct();
                record.light = &light;
                record.type = light.m_Type;
                record.position = light.GetPosition();
                record.range = light.m_Range;
                record.cullingMask = 0xFFFFFFFFu;
                record.onScreen = true;
                record.luminance = light.GetLuminance();
            }
            active.hasMainLight = true;
            active.numDirLights = 1;
            active.numOnScreenPointLights = kLightsPerObject - 1;
            for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
                params.ambientProbe.sh[i] = 0.01F * (float)i;
            params.pixelLightCount = kPixelLights;
            nodes.resize(kObjects);
            for (int k = 0; k < kObjects; ++k)
            {
                renderers.push_back(std::make_unique<BoxRenderer>(0.2F));
                BoxRenderer& r = *renderers.back();
                r.m_Matrix.SetTranslate(Vector3f((float)(k % 100) * 0.1F - 5.0F, 0.0F, (float)(k / 100) * 0.1F));
                static_cast<TransformInfo&>(nodes[(size_t)k]) = r.GetTransformInfo();
                nodes[(size_t)k].renderer = &r;
                const size_t first = lists.size();
                lists.push_back(CulledLight{ 0, 100.0F });
                for (uint32_t i = 1; i < (uint32_t)kLightsPerObject; ++i)
                    lists.push_back(CulledLight{ i, 0.1F + Random01() * 5.0F });
                std::sort(lists.begin() + (long)first, lists.end(), [](const CulledLight& a, const CulledLight& b) { return a.key > b.key; });
            }
        }
    };

    struct PlainBlock
    {
        SphericalHarmonicsL2 sh;
        const ActiveLight* main;
        int addCount;
        int vertexCount;
        float addBlend;
        float vertexBlend;
        const ActiveLight* lights[kLightsPerObject + 1];
    };

    void PlainAddToSH(const VisibleNode& node, const ActiveLight& light, float weight, SphericalHarmonicsL2& sh)
    {
        const ColorRGBAf& c = light.light->m_ConvertedFinalColor;
        if (light.type == kLightDirectional)
        {
            sh.AddDirectionalLight(-light.light->GetForward(), ColorRGBAf(c.r * weight, c.g * weight, c.b * weight, c.a * weight));
            return;
        }
        const Vector3f toLight = light.position - node.worldAABB.GetCenter();
        const float d2 = SqrMagnitude(toLight);
        const float length = std::sqrt(d2);
        const float e2 = SqrMagnitude(node.localAABB.GetExtent());
        const float r2 = light.range * light.range;
        float a = 1.0F / (1.0F + 25.0F * std::max(d2, e2) / r2);
        if (e2 > r2)
            a *= r2 / e2;
        a *= weight;
        sh.AddDirectionalLight(length > 0.00001F ? toLight / length : Vector3f::zero, ColorRGBAf(c.r * a, c.g * a, c.b * a, c.a * a));
    }

    float PlainBlend(const CulledLight* l, int count, int i)
    {
        if (i < 1 || i >= count - 1 || l[i - 1].key - l[i + 1].key >= 1000.0F)
            return 1.0F;
        return std::min(std::max((l[i].key - l[i + 1].key) / (l[i - 1].key - l[i + 1].key + 0.001F), 0.0F), 1.0F);
    }
}

static void BM_ForwardLights(benchmark::State& state)
{
    ForwardScene scene;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // As the forward loop keeps its buffer from frame to frame: no growth.
    buffer.reserve((size_t)kObjects * 256);
    for (auto _ : state)
    {
        buffer.clear();
        for (int k = 0; k < kObjects; ++k)
            FindForwardLightsForObject(buffer, scene.lists.data() + k * kLightsPerObject, kLightsPerObject, scene.active,
                                       scene.nodes[(size_t)k], scene.params);
        benchmark::DoNotOptimize(buffer.data());
    }
    const ForwardLightsBlock& first = *reinterpret_cast<const ForwardLightsBlock*>(buffer.data());
    if (first.mainLight == nullptr || first.addLightCount != kPixelLights)
        state.SkipWithError("unexpected block");
}
BENCHMARK(BM_ForwardLights)->Unit(benchmark::kMicrosecond);

static void BM_ForwardLights_Baseline(benchmark::State& state)
{
    ForwardScene scene;
    std::vector<PlainBlock> blocks((size_t)kObjects);
    const ActiveLight* active = scene.active.lights.data();
    for (auto _ : state)
    {
        for (int k = 0; k < kObjects; ++k)
        {
            const CulledLight* list = scene.lists.data() + k * kLightsPerObject;
            const VisibleNode& node = scene.nodes[(size_t)k];
            PlainBlock& block = blocks[(size_t)k];
            block.sh = scene.params.ambientProbe;
            block.main = &active[0];
            block.addCount = 0;
            block.addBlend = block.vertexBlend = 1.0F;
            const ActiveLight* vertex[4];
            int vertexCount = 0;
            int lastPixel = -1;
            for (int j = 0; j < kLightsPerObject; ++j)
            {
                const ActiveLight& light = active[list[j].activeLightIndex];
                if (&light == block.main)
                    continue;
                if (block.addCount < kPixelLights)
                {
                    block.lights[block.addCount++] = &light;
                    if (block.addCount == kPixelLights)
                        lastPixel = j;
                }
                else if (vertexCount == 4)
                    PlainAddToSH(node, light, 1.0F, block.sh);
                else
                    vertex[vertexCount++] = &light;
            }
            const int before = block.addCount + vertexCount;
            bool pushed = false;
            block.addBlend = PlainBlend(list, kLightsPerObject, lastPixel);
            if (block.addBlend != 1.0F)
            {
                pushed = vertexCount == 4;
                const int kept = pushed ? 3 : vertexCount;
                for (int i = kept; i > 0; --i)
                    vertex[i] = vertex[i - 1];
                vertex[0] = &active[list[lastPixel].activeLightIndex];
                vertexCount = kept + 1;
            }
            if (vertexCount > 0)
                block.vertexBlend = PlainBlend(list, kLightsPerObject, before - (pushed ? 2 : 1));
            std::memcpy(block.lights + block.addCount, vertex, sizeof(vertex[0]) * (size_t)vertexCount);
            block.vertexCount = vertexCount;
        }
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_ForwardLights_Baseline)->Unit(benchmark::kMicrosecond);
