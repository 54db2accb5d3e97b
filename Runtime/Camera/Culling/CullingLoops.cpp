#include "Runtime/Camera/Culling/CullingLoops.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"

void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int planeCount)
{
    if (planeCount < 0)
        planeCount = 0;
    if (planeCount > kMaxCullingPlanes)
        planeCount = kMaxCullingPlanes;
    parameters.cullingPlaneCount = planeCount;
    for (int i = 0; i < planeCount; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.optimizedCullingPlaneCount = PrepareOptimizedPlanes(parameters.cullingPlanes, planeCount, parameters.optimizedCullingPlanes);
}

namespace
{
    bool LayerInMask(int32_t layer, uint32_t mask)
    {
        return (mask & (1u << ((uint32_t)layer & 31u))) != 0;
    }

    // Not entirely on the negative side of the plane (normal, distance).
    bool BoxMeetsDistancePlane(const AABB& bounds, const Vector3f& normal, float distance)
    {
        const Plane plane(normal, distance);
        return IntersectAABBPlaneBounds(bounds, &plane, 1);
    }
}

bool IsNodeVisibleFast(const SceneNode& node, const SceneCullingParameters& parameters)
{
    if (!LayerInMask(node.layer, parameters.cullingMask))
        return false;
    if (node.renderer == nullptr || node.pendingRemoval != 0)
        return false;
    if (node.lodIndexMask == 0)
        return true;
    // Without the camera's LOD data (or outside it) no level is shown.
    if (parameters.lodDataArrays == nullptr)
        return false;
    const LODDataArray& lod = parameters.lodDataArrays[node.lodIndexIndex];
    if (node.lodGroup >= lod.count)
        return false;
    return (lod.masks[node.lodGroup] & node.lodIndexMask) != 0;
}

bool IsNodeVisibleSlow(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    const float distance = parameters.layerFarCullDistances[(uint32_t)node.layer & 31u];
    switch (parameters.layerCull)
    {
        case kLayerCullSpherical:
            return distance == 0.0F || SqrMagnitude(bounds.GetCenter() - parameters.position) <= distance * distance;
        case kLayerCullPlanar:
            return BoxMeetsDistancePlane(bounds, parameters.cullingPlanes[5].normal, distance);
        default:
            return true;
    }
}

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    return IsNodeVisibleFast(node, parameters) && IsNodeVisibleSlow(node, bounds, parameters);
}

void ProcessIndexListIsNodeVisibleStep1(const SceneCullingParameters& parameters, const SceneNode* nodes, int begin, int end, IndexList& list)
{
    int size = 0;
    for (int i = begin; i < end; ++i)
        if (IsNodeVisibleFast(nodes[i], parameters))
            list.indices[size++] = i;
    list.size = size;
}

namespace
{
    // Keeps, in order, the indices the test accepts.
    template<typename Test>
    void CompactIndexList(IndexList& list, Test test)
    {
        int size = 0;
        for (int i = 0; i < list.size; ++i)
        {
            const int index = list.indices[i];
            if (test(index))
                list.indices[size++] = index;
        }
        list.size = size;
    }
}

void ProcessIndexListIsNodeVisibleStep2(const SceneCullingParameters& parameters, const SceneNode* nodes, const AABB* bounds, IndexList& list)
{
    CompactIndexList(list, [&](int i) { return IsNodeVisibleSlow(nodes[i], bounds[i], parameters); });
}

void ProcessIndexListIsNodeVisibleInOut(const SceneCullingParameters& parameters, const SceneNode* nodes, const AABB* bounds, IndexList& list)
{
    CompactIndexList(list, [&](int i) { return IsNodeVisible(nodes[i], bounds[i], parameters); });
}

void CullObjectsWithoutUmbra(const CullingParameters& parameters, const AABB* bounds, IndexList& list)
{
    const Vector4f* planes = parameters.optimizedCullingPlanes;
    const int planeCount = parameters.optimizedCullingPlaneCount;
    CompactIndexList(list, [&](int i) { return IntersectAABBPlaneBoundsOptimized(bounds[i], planes, planeCount); });
}

void CullBoundingSpheresWithoutUmbra(const CullingParameters& parameters, const Vector4f* spheres, int begin, int end, uint8_t* states, uint8_t bit, bool clearWhenInvisible)
{
    const Vector4f* planes = parameters.optimizedCullingPlanes;
    const int planeCount = parameters.optimizedCullingPlaneCount;
    // Without branches on the outcome, which is as good as random per sphere.
    const uint8_t keep = clearWhenInvisible ? (uint8_t)~bit : (uint8_t)0xFF;
    for (int i = begin; i < end; ++i)
    {
        const uint8_t visible = IntersectSpherePlaneBoundsOptimized(spheres[i], planes, planeCount) ? bit : (uint8_t)0;
        states[i] = (uint8_t)((states[i] & keep) | visible);
    }
}

bool CullCastersCommon(const ShadowCullContext& context, const SceneNode& node, const AABB& bounds)
{
    // A placeholder, or a node whose removal waits for the end of the camera's render.
    if (node.renderer == nullptr)
        return false;
    const BaseRenderer& renderer = *node.renderer;
    if (renderer.GetShadowCastingMode() == kShadowCastingOff)
        return false;
    if (context.excludeLightmapped && renderer.m_LightmapIndices.staticIndex != 0xFFFF)
        return false;
    if (!LayerInMask(node.layer, context.casterLayerMask))
        return false;
    const ShadowCullData& data = *context.shadowCullData;
    const float distance = data.layerCullDistances[(uint32_t)node.layer & 31u];
    if (distance == 0.0F)
        return true;
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.GetCenter() - data.eyePos) <= distance * distance;
    return BoxMeetsDistancePlane(bounds, data.cameraCullPlanes[5].normal, distance + data.baseFarDistance);
}

void CullShadowCastersWithoutUmbra(IndexList& list, const CullingParameters& parameters, const AABB* bounds, int begin, int end)
{
    const Vector4f* planes = parameters.optimizedCullingPlanes;
    const int planeCount = parameters.optimizedCullingPlaneCount;
    int size = 0;
    for (int i = begin; i < end; ++i)
        if (IntersectAABBPlaneBoundsOptimized(bounds[i], planes, planeCount))
            list.indices[size++] = i;
    list.size = size;
}

void CullDirectionalShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const DirectionalCullContext& context)
{
    CompactIndexList(list, [&](int i) { return CullCastersCommon(context, nodes[i], bounds[i]); });
}

void CullPointShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const PointCullContext& context)
{
    CompactIndexList(list, [&](int i) { return CullCastersCommon(context, nodes[i], bounds[i]) && IntersectAABBSphere(bounds[i], context.lightSphere); });
}

namespace
{
    // The renderer's local box against the light frustum taken into the
    // renderer's own space. The transform info was refreshed before culling.
    bool LocalBoxInSpotFrustum(const SpotCullContext& context, const BaseRenderer& renderer)
    {
        const TransformInfo& info = renderer.m_TransformInfo;
        const Matrix4x4f objectToLightClip = context.lightProjectionMatrix * context.lightViewMatrix * info.worldMatrix;
        Plane planes[6];
        ExtractProjectionPlanes(objectToLightClip, planes);
        return IntersectAABBFrustumFull(info.localAABB, planes);
    }
}

void CullSpotShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const SpotCullContext& context)
{
    CompactIndexList(list, [&](int i) {
        return CullCastersCommon(context, nodes[i], bounds[i]) && IntersectAABBFrustumFull(bounds[i], context.spotLightFrustum) &&
               LocalBoxInSpotFrustum(context, *nodes[i].renderer);
    });
}
