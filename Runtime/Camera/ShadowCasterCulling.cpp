#include "Runtime/Camera/ShadowCasterCulling.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingLoops.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/BlockRange.h"

namespace
{
    const int kMinIndicesPerShadowCullingJob = 4096;
    const int kMaxShadowCullingBlocks = 16;
    const int kSideOrder[4] = { 0, 2, 1, 3 };  // left, bottom, right, top: around the frustum

    // The casters of one light in one renderer list, culled in blocks.
    struct CasterCullingJobData
    {
        const SceneCullingParameters* parameters;
        const ShadowCullData* cullData;
        const SharedLightData* light;
        Vector4f lightSphere;  // local lights: position and range
        uint32_t castingMask;
        bool excludeLightmapped;
        int listIndex;
        IndexList* output;
        BlockRange ranges[kMaxShadowCullingBlocks];
        int blockCounts[kMaxShadowCullingBlocks];
        int blockCount;
    };

    // The block's survivors of the light's planes and the visibility tests,
    // written at the block's own start.
    IndexList CullBlockAgainstPlanes(CasterCullingJobData& data, unsigned block)
    {
        const RendererCullData& list = data.parameters->renderers[data.listIndex];
        const BlockRange& range = data.ranges[block];
        IndexList slice;
        slice.indices = data.output->indices + range.startIndex;
        slice.reservedSize = (int)range.rangeSize;
        const int begin = (int)range.startIndex;
        CullShadowCastersWithoutUmbra(slice, *data.parameters, list.bounds, begin, begin + (int)range.rangeSize);
        ProcessIndexListIsNodeVisibleInOut(*data.parameters, list.nodes, list.bounds, slice);
        return slice;
    }

    void FillContext(const CasterCullingJobData& data, ShadowCullContext& context)
    {
        context.shadowCullData = data.cullData;
        context.excludeLightmapped = data.excludeLightmapped;
        context.casterLayerMask = data.castingMask;
    }

    void CullDirectionalShadowCastersJob(void* userData, unsigned block)
    {
        CasterCullingJobData& data = *static_cast<CasterCullingJobData*>(userData);
        const RendererCullData& list = data.parameters->renderers[data.listIndex];
        IndexList slice = CullBlockAgainstPlanes(data, block);
        DirectionalCullContext context;
        FillContext(data, context);
        CullDirectionalShadows(slice, list.nodes, list.bounds, context);
        if (data.parameters->filterCallback != nullptr)
            data.parameters->filterCallback(list.nodes, list.bounds, slice, data.parameters->filterCallbackUserData);
        data.blockCounts[block] = slice.size;
    }

    void CullLocalShadowCastersJob(void* userData, unsigned block)
    {
        CasterCullingJobData& data = *static_cast<CasterCullingJobData*>(userData);
        const RendererCullData& list = data.parameters->renderers[data.listIndex];
        IndexList slice = CullBlockAgainstPlanes(data, block);
        const SharedLightData& light = *data.light;
        if (light.GetType() == kLightSpot)
        {
            SpotCullContext context;
            FillContext(data, context);
            context.lightProjectionMatrix.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, 0.0001F, light.m_Range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
            context.lightViewMatrix = flip * light.m_WorldToLocal;
            ExtractProjectionPlanes(context.lightProjectionMatrix * context.lightViewMatrix, context.spotLightFrustum);
            CullSpotShadows(slice, list.nodes, list.bounds, context);
        }
        else if (light.GetType() == kLightPoint)
        {
            PointCullContext context;
            FillContext(data, context);
            context.lightSphere = Sphere(Vector3f(data.lightSphere.x, data.lightSphere.y, data.lightSphere.z), data.lightSphere.w);
            CullPointShadows(slice, list.nodes, list.bounds, context);
        }
        data.blockCounts[block] = slice.size;
    }

    // Block 0's survivors stay; the others move down behind them in order.
    void CombineCasterListsAndDestroyJob(void* userData)
    {
        CasterCullingJobData* data = static_cast<CasterCullingJobData*>(userData);
        IndexList& output = *data->output;
        int total = data->blockCounts[0];
        for (int block = 1; block < data->blockCount; ++block)
        {
            const int count = data->blockCounts[block];
            const int* from = output.indices + data->ranges[block].startIndex;
            if (count > 0 && from != output.indices + total)
                std::memmove(output.indices + total, from, sizeof(int) * (size_t)count);
            total += count;
        }
        output.size = total;
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }

    int CountListsWithValidRendererCount(const SceneCullingParameters& parameters)
    {
        int count = 0;
        for (const RendererCullData& list : parameters.renderers)
            count += list.rendererCount != 0 ? 1 : 0;
        return count;
    }

    bool ExcludesLightmappedCasters(const SharedLightData& light, const SceneCullingParameters& parameters)
    {
        return light.GetType() != kLightArea && light.m_ActuallyLightmapped && light.m_Lightmapping == kLightmappingRealtimeOnly &&
               parameters.excludeLightmappedShadowCasters;
    }

    // One job set on the light's fence: per non-empty list, its blocks and
    // their combine step.
    void ScheduleCasterCulling(ShadowedLight& shadowed, const ActiveLight& active, const ShadowCullData& cullData, JobForEachFunc job,
                               const Vector4f& lightSphere, const JobFence& dependsOn)
    {
        const SceneCullingParameters& parameters = shadowed.cullingParameters;
        const int lists = CountListsWithValidRendererCount(parameters);
        const bool directional = active.light->GetType() == kLightDirectional;
        if (lists == 0 && directional)
            return;
        BeginJobSet(shadowed.casterCullingFence, lists);
        for (int k = 0; k < kVisibleListCount; ++k)
        {
            const RendererCullData& list = parameters.renderers[k];
            if (list.rendererCount == 0)
                continue;
            CasterCullingJobData* data = ZUVEV_NEW(CasterCullingJobData, kMemTempJobAlloc)();
            data->parameters = &parameters;
            data->cullData = &cullData;
            data->light = active.light;
            data->lightSphere = lightSphere;
            data->castingMask = active.light->m_CullingMask & parameters.cullingMask;
            data->excludeLightmapped = ExcludesLightmappedCasters(*active.light, parameters);
            data->listIndex = k;
            data->output = &shadowed.casterOutput.visible[k];
            data->blockCount = ConfigureBlockRangesWithMinIndicesPerJob(data->ranges, list.rendererCount, kMinIndicesPerShadowCullingJob);
            for (int b = 0; b < data->blockCount; ++b)
                data->blockCounts[b] = 0;
            ScheduleJobForEachJobSetInternal(shadowed.casterCullingFence, job, data, data->blockCount, dependsOn,
                                             &CombineCasterListsAndDestroyJob, kJobPriorityNormal);
        }
        EndJobSet(shadowed.casterCullingFence, kJobPriorityNormal);
    }

    Vector3f ClipToWorldPoint(const Matrix4x4f& clipToWorld, const Vector3f& clip)
    {
        Vector3f world;
        if (!clipToWorld.PerspectiveMultiplyPoint3(clip, world))
            world = Vector3f(0.0F, 0.0F, 0.0F);
        return world;
    }
}

void ReleaseShadowedLights(ShadowedLight* lights, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        SyncFence(lights[i].casterCullingFence);
        DestroyCullingOutput(lights[i].casterOutput);
    }
}

bool AddShadowCasterCullPlane(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePos,
                              float nearScale, float farScale, int a, int b, int c, LightType type, const Vector3f& lightVector,
                              Plane& out)
{
    static const Vector3f kSideOffsets[6] = { Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                              Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1) };
    const Vector3f edge = kSideOffsets[a] + kSideOffsets[b];
    const Vector3f clipEnds[2] = { edge - kSideOffsets[c], edge + kSideOffsets[c] };
    Vector3f ends[2];
    for (int e = 0; e < 2; ++e)
    {
        ends[e] = ClipToWorldPoint(clipToWorld, clipEnds[e]);
        if (!orthographic)
        {
            const float scale = clipEnds[e].z < 0.0F ? nearScale : farScale;
            ends[e] = eyePos + (ends[e] - eyePos) * scale;
        }
    }
    Vector3f direction = ends[1] - ends[0];
    const Vector3f reference = planes[a].normal + planes[b].normal;
    Vector3f normal;
    if (type == kLightDirectional)
    {
        const float length = Magnitude(direction);
        direction = length > 1e-5F ? direction / length : Vector3f(0.0F, 0.0F, 0.0F);
        normal = Cross(direction, lightVector);
    }
    else
    {
        // Both factors unit, so that a light on the edge's line (a zero
        // cross product) is told apart from a short edge or a near light.
        normal = Cross(NormalizeSafe(direction), NormalizeSafe(lightVector - ends[0]));
    }
    const float length = Magnitude(normal);
    if (length < 0.001F)
        return false;
    normal = normal / length;
    if (Dot(normal, reference) < 0.0F)
        normal = -normal;
    out = Plane(normal, -Dot(normal, ends[0]));
    return true;
}

void CalculateShadowCasterCull(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePos,
                               float nearScale, float farScale, LightType type, const Vector3f& lightVector,
                               const bool skipPlanes[6], ShadowCasterCull& out)
{
    out.count = 0;
    bool inside[6];
    bool usable[6];
    Plane moved[6];
    for (int i = 0; i < 6; ++i)
    {
        moved[i] = planes[i];
        usable[i] = true;
        bool keep;
        if (type == kLightDirectional)
        {
            inside[i] = Dot(planes[i].normal, lightVector) < 0.0F;
            keep = inside[i];
        }
        else
        {
            const float t = Dot(planes[i].normal, lightVector) + planes[i].distance;
            inside[i] = t > -0.01F;
            keep = inside[i];
            if (keep)
            {
                usable[i] = t >= 0.01F;
                if (t < 0.0F)
                    moved[i].distance -= t;
            }
        }
        if (keep && !skipPlanes[i])
        {
            out.planes[out.count++] = moved[i];
            if (out.count == kMaxShadowCasterCullPlanes)
                return;
        }
    }

    auto addEdge = [&](int a, int b, int c) {
        Plane plane;
        if (AddShadowCasterCullPlane(orthographic, planes, clipToWorld, eyePos, nearScale, farScale, a, b, c, type, lightVector, plane))
            out.planes[out.count++] = plane;
        return out.count == kMaxShadowCasterCullPlanes;
    };
    for (int i = 0; i < 4; ++i)
    {
        const int a = kSideOrder[i];
        const int b = kSideOrder[(i + 1) % 4];
        if (!skipPlanes[a] && inside[a] != inside[b] && usable[a] && usable[b] && addEdge(a, b, 5))
            return;
    }
    for (int a = 4; a <= 5; ++a)
    {
        if (skipPlanes[a])
            continue;
        for (int i = 0; i < 4; ++i)
        {
            const int b = kSideOrder[i];
            const int c = kSideOrder[(i + 1) % 4];
            if (inside[a] != inside[b] && usable[a] && usable[b] && addEdge(a, b, c))
                return;
        }
    }
}

void PrepareParametersCullShadowCasters(const ActiveLight& light, const ShadowCullData& cullData, SceneCullingParameters& lightParameters,
                                        ShadowedLight& shadowed)
{
    CreateCullingOutput(lightParameters.renderers, shadowed.casterOutput);
    const SharedLightData& data = *light.light;
    const LightType type = data.GetType();
    const Vector3f lightVector = type == kLightDirectional ? data.m_LocalToWorld.GetAxisZ() : data.m_LocalToWorld.GetPosition();
    const bool orthographic = cullData.camera != nullptr ? cullData.camera->GetOrthographic() : lightParameters.isOrthographic;
    const float farScale = cullData.projectionFar > 0.0F ? cullData.shadowDistance / cullData.projectionFar : 1.0F;
    const bool noSkip[6] = {};
    ShadowCasterCull cull;
    CalculateShadowCasterCull(orthographic, cullData.shadowCullPlanes, cullData.clipToWorld, cullData.eyePos, 1.0F, farScale, type,
                              lightVector, noSkip, cull);
    lightParameters.worldToClipMatrix = cullData.cameraWorldToClip;
    lightParameters.position = cullData.eyePos;
    if (cullData.camera != nullptr)
        cullData.camera->CalculateCustomCullingParameters(lightParameters, cull.planes, cull.count);
    else
        SetCullingPlanes(lightParameters, cull.planes, cull.count);
    if (type == kLightDirectional)
        lightParameters.lightDir = -lightVector;
}

void CullDirectionalShadowCasters(int count, const SceneCullingParameters& parameters, CullResults& results)
{
    if (count == 0 || !parameters.shadows || results.shadowCullData == nullptr)
        return;
    const ShadowCullData& cullData = *results.shadowCullData;
    for (int i = 0; i < count; ++i)
    {
        ShadowedLight& shadowed = results.shadowedLights[i];
        const ActiveLight& active = results.activeLights.lights[shadowed.activeLightIndex];
        shadowed.cullingParameters = parameters;
        PrepareParametersCullShadowCasters(active, cullData, shadowed.cullingParameters, shadowed);
        // No occlusion data ever reaches a cull here, so there is no occlusion
        // culler to wait for: the casters are culled on the light's planes.
        ScheduleCasterCulling(shadowed, active, cullData, &CullDirectionalShadowCastersJob, Vector4f(0.0F, 0.0F, 0.0F, 0.0F), JobFence());
    }
}

void CullLocalLightShadowCasters(int first, int end, bool occlusion, CullResults& results)
{
    (void)occlusion;  // the occlusion culler path needs occlusion data, which no cull here has
    if (results.shadowCullData == nullptr)
        return;
    const ShadowCullData& cullData = *results.shadowCullData;
    for (int i = first; i < end; ++i)
    {
        ShadowedLight& shadowed = results.shadowedLights[i];
        const ActiveLight& active = results.activeLights.lights[shadowed.activeLightIndex];
        shadowed.cullingParameters = results.sceneCullParameters;
        PrepareParametersCullShadowCasters(active, cullData, shadowed.cullingParameters, shadowed);
        const Vector4f sphere = active.localIndex >= 0 && (size_t)active.localIndex < results.activeLights.localLightSpheres.size()
                                    ? results.activeLights.localLightSpheres[active.localIndex]
                                    : Vector4f(active.position.x, active.position.y, active.position.z, active.range);
        ScheduleCasterCulling(shadowed, active, cullData, &CullLocalShadowCastersJob, sphere, results.sceneCullingOutputIsReady);
    }
}

void CullDirectionalCascades(std::vector<ShadowCasterData>& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                             const Matrix4x4f& lightMatrix, const Vector3f& lightDir, const ShadowCullData& cullData)
{
    const bool stableFit = GetShadowProjection() == 1;
    if (cascadeCount == 1 && !stableFit)
        return;
    const Vector3f axisX = lightMatrix.GetAxisX();
    const Vector3f axisY = lightMatrix.GetAxisY();
    Vector3f projectedSpheres[4];
    ShadowCasterCull planes[4];
    const bool orthographic = cullData.camera != nullptr && cullData.camera->GetOrthographic();
    for (int k = 0; k < cascadeCount; ++k)
    {
        const ShadowCascadeInfo& cascade = cascades[k];
        if (!cascade.enabled)
            continue;
        if (stableFit)
            projectedSpheres[k] = Vector3f(Dot(cascade.sphereCenter, axisX), Dot(cascade.sphereCenter, axisY), cascade.sphereRadius);
        if (cascadeCount > 1)
        {
            // The slice between the split distances: the near plane moved
            // forward to the split near, the far plane back to the split far.
            Plane slice[6];
            for (int p = 0; p < 6; ++p)
                slice[p] = cullData.shadowCullPlanes[p];
            slice[4].distance -= cascade.splitNear - cullData.projectionNear;
            slice[5].distance += cascade.splitFar - cullData.shadowDistance;
            const bool skip[6] = { true, true, true, true, k == 0, k == cascadeCount - 1 };
            const float nearScale = cullData.projectionNear > 0.0F ? cascade.splitNear / cullData.projectionNear : 1.0F;
            const float farScale = cullData.projectionFar > 0.0F ? cascade.splitFar / cullData.projectionFar : 1.0F;
            CalculateShadowCasterCull(orthographic, slice, cullData.clipToWorld, cullData.eyePos, nearScale, farScale, kLightDirectional,
                                      lightDir, skip, planes[k]);
        }
    }
    for (ShadowCasterData& caster : casters)
    {
        uint32_t mask = (1u << cascadeCount) - 1u;
        const AABB& bounds = *caster.worldAABB;
        if (stableFit)
        {
            const Vector3f& center = bounds.GetCenter();
            const float x = Dot(center, axisX);
            const float y = Dot(center, axisY);
            const float reach = Magnitude(bounds.GetExtent());
            for (int k = 0; k < cascadeCount; ++k)
            {
                if (!cascades[k].enabled)
                    continue;
                const float dx = x - projectedSpheres[k].x;
                const float dy = y - projectedSpheres[k].y;
                const float limit = reach + projectedSpheres[k].z;
                if (dx * dx + dy * dy > limit * limit)
                    mask &= ~(1u << k);
            }
        }
        if (cascadeCount > 1)
        {
            for (int k = 0; k < cascadeCount; ++k)
                if (cascades[k].enabled && (mask & (1u << k)) != 0 && !IntersectAABBPlaneBounds(bounds, planes[k].planes, planes[k].count))
                    mask &= ~(1u << k);
        }
        caster.visibleCascades = mask;
    }
}
