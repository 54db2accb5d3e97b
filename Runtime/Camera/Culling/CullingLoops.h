#pragma once
// The innermost culling loops, run inside culling jobs over the flat arrays
// of the renderer scene: per-node visibility for a camera, the same on whole
// index lists (in place, keeping the order of the indices), plane tests of
// boxes and bounding spheres, and the shadow-caster tests of directional,
// point and spot lights. Pure functions: they allocate nothing and write only
// the list (or state bytes) they are given, so any number of jobs may run
// them on disjoint lists.

#include <cstdint>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Matrix4x4.h"

class AABB;
struct ShadowCullData;

// Layer in the culling mask, a renderer, no removal pending, and (for a
// LOD-controlled node) a level shown by the camera's LOD masks.
bool IsNodeVisibleFast(const SceneNode& node, const SceneCullingParameters& parameters);
// The node's layer far cull distance, by the parameters' layer cull mode.
bool IsNodeVisibleSlow(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);

// Writes every index in [begin, end) whose node passes the fast test into the
// list from its start and sets the list's size.
void ProcessIndexListIsNodeVisibleStep1(const SceneCullingParameters& parameters, const SceneNode* nodes, int begin, int end, IndexList& list);
// Keeps the indices passing the slow test.
void ProcessIndexListIsNodeVisibleStep2(const SceneCullingParameters& parameters, const SceneNode* nodes, const AABB* bounds, IndexList& list);
// Keeps the indices passing IsNodeVisible.
void ProcessIndexListIsNodeVisibleInOut(const SceneCullingParameters& parameters, const SceneNode* nodes, const AABB* bounds, IndexList& list);
// Keeps the indices whose box meets the culling planes.
void CullObjectsWithoutUmbra(const CullingParameters& parameters, const AABB* bounds, IndexList& list);
// For each sphere i in [begin, end) (centre and radius): visible to the
// culling planes sets the bit in states[i]; invisible clears it when
// clearWhenInvisible, else leaves the byte alone.
void CullBoundingSpheresWithoutUmbra(const CullingParameters& parameters, const Vector4f* spheres, int begin, int end, uint8_t* states, uint8_t bit, bool clearWhenInvisible);

// What every shadow caster test reads: the camera's shadow cull data
// (ShadowCullData.h), whether baked renderers are left out, the layers that cast.
struct ShadowCullContext
{
    const ShadowCullData* shadowCullData = nullptr;
    bool excludeLightmapped = false;
    uint32_t casterLayerMask = 0xFFFFFFFFu;
};

struct DirectionalCullContext : ShadowCullContext
{
};

struct PointCullContext : ShadowCullContext
{
    Sphere lightSphere;
};

struct SpotCullContext : ShadowCullContext
{
    Matrix4x4f lightViewMatrix;
    Matrix4x4f lightProjectionMatrix;
    Plane spotLightFrustum[6];  // world space
};

// Casting on, not excluded as baked, a caster layer, and within the layer's
// shadow distance of the camera.
bool CullCastersCommon(const ShadowCullContext& context, const SceneNode& node, const AABB& bounds);

// Writes every index in [begin, end) whose box meets the parameters' culling
// planes into the list and sets its size.
void CullShadowCastersWithoutUmbra(IndexList& list, const CullingParameters& parameters, const AABB* bounds, int begin, int end);
// The in-place caster filters of the three light kinds.
void CullDirectionalShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const DirectionalCullContext& context);
void CullPointShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const PointCullContext& context);
// Also tests the renderer's local box against the light frustum in the
// renderer's own space, which rejects long thin casters whose world box
// touches the cone while the caster does not.
void CullSpotShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const SpotCullContext& context);
