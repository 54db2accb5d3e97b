#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    const int kMinLightsPerJob = 16;
    const int kMaxBlocks = 16;
    // Screen rectangles thinner than this cover no pixel worth a light.
    const float kMinScreenRectSize = 0.00001F;

    // The main-light key; false for lights that never become the main light.
    bool DirectionalLightKey(const SharedLightData& light, float& key)
    {
        if (light.m_RenderMode == kLightRenderModeNotImportant)
            return false;
        key = light.GetLuminance() * (light.m_Shadows.m_Type != kShadowNone ? 16.0F : 1.0F);
        return true;
    }

    void TakeReference(const SharedLightData& light) { const_cast<SharedLightData&>(light).AddRef(); }
}

void ReleaseActiveLights(ActiveLights& lights)
{
    for (ActiveLight& light : lights.lights)
    {
        if (light.light != nullptr)
            const_cast<SharedLightData*>(light.light)->Release(kMemBaseObject);
        light.light = nullptr;
    }
    lights.lights.clear();
    lights.ClearCounts();
}

int GetLightmapState(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (!light.m_ActuallyLightmapped)
        return 0;
    return light.m_Lightmapping == kLightmappingRealtimeOnly ? 1 : 2;
}

bool IsValidRenderingLight(const SharedLightData& light, uint32_t cullingMask)
{
    if (light.m_Type == kLightArea)
        return false;
    if (light.m_ActuallyLightmapped && light.m_Lightmapping != kLightmappingRealtimeOnly)
        return false;
    if ((light.m_CullingMask & cullingMask) == 0)
        return false;
    if (light.m_Intensity < 0.001F)
        return false;
    return IsLightValidToRender(light);
}

int GetBrightestDirectionalLightIndex(const SharedLightData* const* lights, int count)
{
    int best = -1;
    float bestKey = 0.0F;
    for (int i = 0; i < count; ++i)
    {
        float key;
        if (DirectionalLightKey(*lights[i], key) && (best < 0 || key > bestKey))
        {
            bestKey = key;
            best = i;
        }
    }
    return best;
}

Light* FindBrightestDirectionalLight(bool onlyValid)
{
    Light* best = nullptr;
    float bestKey = 0.0F;
    for (ListNode<Light>& node : GetLightManager().GetAllLights())
    {
        Light* light = node.GetData();
        const SharedLightData& data = light->GetLightData();
        if (data.m_Type != kLightDirectional || (onlyValid && !IsValidRenderingLight(data, 0xFFFFFFFFu)))
            continue;
        float key;
        if (DirectionalLightKey(data, key) && (best == nullptr || key > bestKey))
        {
            bestKey = key;
            best = light;
        }
    }
    return best;
}

void FindActiveLights(dynamic_array<const SharedLightData*>& directionalLights, dynamic_array<const SharedLightData*>& localLights,
                      dynamic_array<Vector4f>& localLightSpheres, dynamic_array<uint8_t>& localLightShadowed, uint32_t cullingMask)
{
    directionalLights.clear();
    localLights.clear();
    localLightSpheres.clear();
    localLightShadowed.clear();
    for (ListNode<Light>& node : GetLightManager().GetAllLights())
    {
        const SharedLightData& light = node.GetData()->GetLightData();
        if (!IsValidRenderingLight(light, cullingMask))
            continue;
        const Vector3f position = light.GetPosition();
        switch (light.m_Type)
        {
            case kLightDirectional:
                directionalLights.push_back(&light);
                break;
            case kLightSpot:
            case kLightPoint:
            {
                const float radius = light.m_Type == kLightSpot ? light.m_Range * light.m_InvCosHalfSpotAngle : light.m_Range;
                localLights.push_back(&light);
                localLightSpheres.push_back(Vector4f(position.x, position.y, position.z, radius));
                localLightShadowed.push_back(light.m_Shadows.m_Type != kShadowNone ? 1 : 0);
                break;
            }
            default:
                DebugStringToFile("Unsupported light type", 0, __FILE__, __LINE__, kError, light.m_LightInstanceID);
                break;
        }
    }
}

void SetupActiveDirectionalLight(const SharedLightData& light, ActiveLight& out)
{
    TakeReference(light);
    out = ActiveLight();
    out.light = &light;
    out.mayCastShadows = true;
    out.onScreen = true;
    out.lightmapState = GetLightmapState(light);
    out.cullingMask = light.m_CullingMask;
    const float infinity = std::numeric_limits<float>::infinity();
    out.bounds = AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(infinity, infinity, infinity));
    out.screenRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
    out.hasCookie = light.m_HasCookie;
    out.renderMode = light.m_RenderMode;
    out.type = light.m_Type;
    out.offScreen = false;
    out.fade = 1.0F;
    out.luminance = light.GetLuminance();
}

void AddDirectionalLights(const SharedLightData* const* lights, int count, ActiveLights& activeLights)
{
    activeLights.hasShadowedDirLight = false;
    const int main = GetBrightestDirectionalLightIndex(lights, count);
    if (main >= 0)
    {
        SetupActiveDirectionalLight(*lights[main], *activeLights.lights.push_back_construct());
        activeLights.hasMainLight = true;
    }
    for (int i = 0; i < count; ++i)
    {
        if (lights[i]->m_Shadows.m_Type != kShadowNone)
            activeLights.hasShadowedDirLight = true;
        if (i != main)
            SetupActiveDirectionalLight(*lights[i], *activeLights.lights.push_back_construct());
    }
    activeLights.numDirLights = (uint32_t)activeLights.lights.size();
}

// --- screen bounds -------------------------------------------------------------

bool CalculateLightScreenBounds(const ShadowCullData& cullData, const SharedLightData& light, const Matrix4x4f& lightMatrix, Rectf& out)
{
    Vector3f points[24];
    uint8_t faceSizes[6];
    uint8_t faceCount = 0;
    if (light.m_Type == kLightPoint)
    {
        const Vector3f c = lightMatrix.GetPosition();
        const float r = light.m_Range;
        Vector3f corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = c + Vector3f((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
        // Each face walks its four corners around the edge.
        static const uint8_t kFaces[6][4] = { { 0, 1, 3, 2 }, { 4, 6, 7, 5 }, { 0, 4, 5, 1 }, { 2, 3, 7, 6 }, { 0, 2, 6, 4 }, { 1, 5, 7, 3 } };
        for (int f = 0; f < 6; ++f)
        {
            for (int v = 0; v < 4; ++v)
                points[f * 4 + v] = corners[kFaces[f][v]];
            faceSizes[f] = 4;
        }
        faceCount = 6;
    }
    else if (light.m_Type == kLightSpot)
    {
        SpotLightBounds spot;
        CalculateSpotLightBounds(light.m_Range, light.m_CotanHalfSpotAngle, lightMatrix, spot);
        const Vector3f* p = spot.points;
        // The far face, then the four sides from the apex.
        const Vector3f polygon[16] = { p[1], p[2], p[3], p[4], p[0], p[1], p[2], p[0], p[2], p[3], p[0], p[3], p[4], p[0], p[4], p[1] };
        std::copy(polygon, polygon + 16, points);
        faceSizes[0] = 4;
        for (int f = 1; f < 5; ++f)
            faceSizes[f] = 3;
        faceCount = 5;
    }

    const float nearClip = cullData.camera != nullptr ? cullData.camera->GetNear() : cullData.projectionNear;
    const Vector3f nearPoint = cullData.eyePos + cullData.viewDir * nearClip;
    const float c = Dot(nearPoint, cullData.viewDir);
    const Plane plane(cullData.viewDir, -c - 0.0001F * (light.m_Range + std::fabs(c)));
    MinMaxAABB box;
    if (faceCount > 0)
        CalcHullBounds(points, faceSizes, faceCount, plane, cullData.cameraWorldToClip, box);
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    out = Rectf((lo.x + 1.0F) * 0.5F, (lo.y + 1.0F) * 0.5F, (hi.x - lo.x) * 0.5F, (hi.y - lo.y) * 0.5F);
    return hi.x > lo.x || hi.y > lo.y;
}

// --- frustum jobs ---------------------------------------------------------------

LocalLightCullResults::LocalLightCullResults()
    : visible(kMemTempJobAlloc), offScreen(kMemTempJobAlloc), offScreenWeights(kMemTempJobAlloc), screenRecords(kMemTempJobAlloc)
{
}

namespace
{
    struct LocalLightCullJobData
    {
        Plane planes[kMaxCullingPlanes];
        int planeCount;
        const ShadowCullData* cullData;
        const SharedLightData* const* lights;
        const Vector4f* spheres;
        LocalLightCullResults* out;
        BlockRange ranges[kMaxBlocks];
        int visibleCounts[kMaxBlocks];
        int offScreenCounts[kMaxBlocks];
        int jobCount;
    };

    void FrustumAndOcculusionCullLocalLightsJob(void* userData, unsigned blockIndex)
    {
        LocalLightCullJobData& data = *static_cast<LocalLightCullJobData*>(userData);
        const BlockRange& range = data.ranges[blockIndex];
        const int start = (int)range.startIndex;
        const int end = start + (int)range.rangeSize;
        // Each block writes its lights at its own start; the combine step
        // closes the gaps.
        int* visible = data.out->visible.data() + start;
        int* offScreen = data.out->offScreen.data() + start;
        float* weights = data.out->offScreenWeights.data() + start;
        LightScreenRecord* records = data.out->screenRecords.data();
        int visibleCount = 0, offScreenCount = 0;
        for (int i = start; i < end; ++i)
        {
            records[i].valid = false;
            const Vector4f& sphere = data.spheres[i];
            const float d = PointDistanceToFrustum(sphere, data.planes, data.planeCount);
            const float r = sphere.w;
            if (d < r)
            {
                visible[visibleCount++] = i;
                const SharedLightData& light = *data.lights[i];
                records[i].valid = CalculateLightScreenBounds(*data.cullData, light, light.m_LocalToWorld, records[i].rect);
            }
            else if (d < 2.0F * r)
            {
                offScreen[offScreenCount] = i;
                weights[offScreenCount] = 1.0F - (d - r) / r;
                ++offScreenCount;
            }
        }
        data.visibleCounts[blockIndex] = visibleCount;
        data.offScreenCounts[blockIndex] = offScreenCount;
        // No occlusion interface answers for lights in this system.
    }

    template<typename T>
    int CompactBlocks(T* array, const BlockRange* ranges, const int* counts, int jobCount)
    {
        int total = 0;
        for (int b = 0; b < jobCount; ++b)
        {
            const T* from = array + ranges[b].startIndex;
            if (from != array + total)
                std::copy(from, from + counts[b], array + total);
            total += counts[b];
        }
        return total;
    }

    void FrustumAndOcculusionCullLocalLightsCombineJob(void* userData)
    {
        LocalLightCullJobData* data = static_cast<LocalLightCullJobData*>(userData);
        LocalLightCullResults& out = *data->out;
        const int visible = CompactBlocks(out.visible.data(), data->ranges, data->visibleCounts, data->jobCount);
        CompactBlocks(out.offScreen.data(), data->ranges, data->offScreenCounts, data->jobCount);
        const int offScreen = CompactBlocks(out.offScreenWeights.data(), data->ranges, data->offScreenCounts, data->jobCount);
        out.visible.resize_uninitialized((size_t)visible);
        out.offScreen.resize_uninitialized((size_t)offScreen);
        out.offScreenWeights.resize_uninitialized((size_t)offScreen);
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }
}

int CalculateLocalLightCullingJobCount(int lightCount)
{
    return CalculateJobCountWithMinIndicesPerJob(lightCount, kMinLightsPerJob);
}

void CullLocalLights(JobFence& fence, const JobFence& dependsOn, const SceneCullingParameters& parameters,
                     const dynamic_array<const SharedLightData*>& localLights, const dynamic_array<Vector4f>& spheres,
                     const ShadowCullData& cullData, LocalLightCullResults& out)
{
    const int count = (int)localLights.size();
    out.visible.resize_uninitialized((size_t)count);
    out.offScreen.resize_uninitialized((size_t)count);
    out.offScreenWeights.resize_uninitialized((size_t)count);
    out.screenRecords.resize_initialized((size_t)count, LightScreenRecord());
    if (count == 0)
        return;
    LocalLightCullJobData* data = ZUVEV_NEW(LocalLightCullJobData, kMemTempJobAlloc)();
    data->planeCount = std::min(parameters.cullingPlaneCount, (int)kMaxCullingPlanes);
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + data->planeCount, data->planes);
    data->cullData = &cullData;
    data->lights = localLights.data();
    data->spheres = spheres.data();
    data->out = &out;
    data->jobCount = ConfigureBlockRanges(data->ranges, count, CalculateLocalLightCullingJobCount(count));
    ScheduleJobForEachDependsInternal(fence, &FrustumAndOcculusionCullLocalLightsJob, data, data->jobCount, dependsOn,
                                      &FrustumAndOcculusionCullLocalLightsCombineJob, kJobPriorityNormal);
}

// --- local records ----------------------------------------------------------------

LocalLightCullingParameters MakeLocalLightCullingParameters(const ShadowCullData& cullData)
{
    LocalLightCullingParameters p;
    p.cameraPlane = Plane(cullData.viewDir, -Dot(cullData.viewDir, cullData.eyePos));
    if (cullData.camera != nullptr)
    {
        p.nearClip = cullData.camera->GetNear();
        p.farClip = cullData.camera->GetFar();
        p.cullingMask = cullData.camera->GetCullingMask();
    }
    else
    {
        p.nearClip = cullData.projectionNear;
        p.farClip = cullData.projectionFar;
        p.cullingMask = 0xFFFFFFFFu;
    }
    p.shadowDistance = cullData.shadowDistance;
    p.shadowDistanceBeyondNear = cullData.shadowDistance > p.nearClip;
    return p;
}

void SetupActiveLocalLight(const LocalLightCullingParameters& parameters, const ShadowCullData& cullData, const Vector4f& sphere,
                           const SharedLightData& light, bool onScreen, const Rectf& screenRect, float fade, int localIndex,
                           ActiveLight& out)
{
    TakeReference(light);
    out = ActiveLight();
    out.light = &light;
    out.shadowedLight = nullptr;
    out.onScreen = onScreen;
    out.screenRect = screenRect;
    out.fade = fade;
    out.localIndex = localIndex;
    out.position = light.GetPosition();
    out.range = light.m_Range;
    out.luminance = light.GetLuminance();
    out.offScreen = !onScreen;
    out.lightmapState = GetLightmapState(light);
    out.cullingMask = light.m_CullingMask;
    out.hasCookie = light.m_HasCookie;
    out.renderMode = light.m_RenderMode;
    out.type = light.m_Type;

    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    const float u = parameters.cameraPlane.GetDistanceToPoint(centre);
    const float r = sphere.w;
    float nearest = u - r;
    if (light.m_Type == kLightSpot)
    {
        SpotLightBounds spot;
        CalculateSpotLightBounds(light.m_Range, light.m_CotanHalfSpotAngle, light.m_LocalToWorld, spot);
        float dmin = std::numeric_limits<float>::infinity(), dmax = -dmin;
        MinMaxAABB box;
        for (const Vector3f& p : spot.points)
        {
            const float d = parameters.cameraPlane.GetDistanceToPoint(p);
            dmin = std::min(dmin, d);
            dmax = std::max(dmax, d);
            box.Encapsulate(p);
        }
        out.reachesNearPlane = dmin <= parameters.nearClip * 1.001F;
        out.reachesFarPlane = dmax >= parameters.farClip * 0.999F;
        nearest = std::max(dmin, u - r);
        if (nearest > parameters.farClip)
        {
            out.onScreen = false;
            out.screenRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        }
        out.bounds = AABB(box);
    }
    else
    {
        out.bounds = AABB(centre, Vector3f(r, r, r));
        out.reachesNearPlane = u - 1.27F * r <= parameters.nearClip * 1.001F;
        out.reachesFarPlane = u + 1.27F * r >= parameters.farClip * 0.999F;
    }

    if (nearest >= parameters.shadowDistance)
        out.mayCastShadows = false;
    else
    {
        out.mayCastShadows = parameters.shadowDistanceBeyondNear;
        if (out.mayCastShadows && cullData.useSphericalShadowCulling)
        {
            const float reach = r + cullData.shadowCullRadius;
            if (SqrMagnitude(centre - cullData.shadowCullCenter) > reach * reach)
                out.mayCastShadows = false;
            else
                out.mayCastShadows = IsObjectWithinShadowRange(cullData, out.bounds);
        }
    }
    // Without shadows a baked light's direct light is all in the lightmaps.
    if (out.lightmapState == 1 && !out.mayCastShadows)
    {
        out.onScreen = false;
        out.screenRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    }
}

void AddActiveLocalLights(const ShadowCullData& cullData, const dynamic_array<const SharedLightData*>& localLights,
                          const dynamic_array<Vector4f>& spheres, const LocalLightCullResults& culled, ActiveLights& activeLights)
{
    const LocalLightCullingParameters parameters = MakeLocalLightCullingParameters(cullData);
    // Seen lights without a usable rectangle join the off-screen ones.
    dynamic_array<int> offScreen(kMemTempAlloc);
    dynamic_array<float> weights(kMemTempAlloc);
    offScreen.reserve(culled.visible.size() + culled.offScreen.size());
    weights.reserve(offScreen.capacity());
    offScreen.insert(offScreen.end(), culled.offScreen.begin(), culled.offScreen.end());
    weights.insert(weights.end(), culled.offScreenWeights.begin(), culled.offScreenWeights.end());
    const Rectf noRect(0.0F, 0.0F, 0.0F, 0.0F);
    uint32_t* onScreenCounts[2] = { &activeLights.numOnScreenSpotLights, &activeLights.numOnScreenPointLights };
    const int passTypes[2] = { kLightSpot, kLightPoint };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i : culled.visible)
        {
            const SharedLightData& light = *localLights[(size_t)i];
            if (light.m_Type != passTypes[pass])
                continue;
            const LightScreenRecord& record = culled.screenRecords[(size_t)i];
            if (!record.valid)
            {
                offScreen.push_back(i);
                weights.push_back(1.0F);
                continue;
            }
            if (record.rect.width <= kMinScreenRectSize || record.rect.height <= kMinScreenRectSize)
                continue;
            SetupActiveLocalLight(parameters, cullData, spheres[(size_t)i], light, true, record.rect, 1.0F, i,
                                  *activeLights.lights.push_back_construct());
            ++*onScreenCounts[pass];
        }
    }
    uint32_t* offScreenCounts[2] = { &activeLights.numOffScreenSpotLights, &activeLights.numOffScreenPointLights };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t k = 0; k < offScreen.size(); ++k)
        {
            const int i = offScreen[k];
            const SharedLightData& light = *localLights[(size_t)i];
            if (light.m_Type != passTypes[pass])
                continue;
            SetupActiveLocalLight(parameters, cullData, spheres[(size_t)i], light, false, noRect, weights[k], i,
                                  *activeLights.lights.push_back_construct());
            ++*offScreenCounts[pass];
        }
    }
}
