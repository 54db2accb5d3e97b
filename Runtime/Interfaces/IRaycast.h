#pragma once
// The 3D physics module's raycast interface, reached through
// GetRaycastInterface (ModuleInterfaces.h). The module implements the ray
// query; the box helpers below are the interface's own and need no module.
//
// Threads: the query on the main thread; the helpers are pure (any thread).

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Vector2.h"

namespace Zuvev
{
    class GameObject;
}

class Collider;

// One hit of a 3D query, in the layout of the script-side RaycastHit
// (48 bytes), whose collider slot the bindings replace by the collider's
// script object.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    // The hit triangle of a triangle-mesh collider (its index in the mesh);
    // -1 for every other shape.
    int faceID = -1;
    float distance = 0.0F;
    // On the hit triangle (u, v); zero for sweeps and other shapes.
    Vector2f barycentricCoordinate = Vector2f(0.0F, 0.0F);
    Collider* collider = nullptr;
};

// One segment of a batch query.
struct BatchedRaycast
{
    BatchedRaycast() {}
    BatchedRaycast(uint32_t inIndex, const Vector3f& inFrom, const Vector3f& inTo, float inRadius = 0.0F)
        : index(inIndex), from(inFrom), to(inTo), radius(inRadius)
    {
    }
    uint32_t index = 0;
    Vector3f from;
    Vector3f to;
    // The 2D query casts a circle of this radius; the 3D one ignores it.
    float radius = 0.0F;
};

// One hit of a batched segment query.
struct BatchedRaycastResult
{
    BatchedRaycastResult() {}
    int index = 0;
    Vector3f point;
    Vector3f normal;
    int colliderInstanceID = 0;
    // The collider's attached body, or the collider itself when it has none.
    int bodyInstanceID = 0;
};

// queryTriggerInteraction: 0 as the physics settings say, 1 triggers are
// never hit, 2 always.
class IRaycast
{
public:
    virtual ~IRaycast() {}

    // The nearest hit of each segment on the layers of the mask, among the
    // first maxShapes shapes (static ones, and dynamic ones when asked) whose
    // boxes meet the batch's box; triggers are never kept. acceptTouching
    // also keeps hits at the segment's start. Writes consecutive results
    // (room for one per segment) and returns their number; 0 when maxShapes
    // is below 1.
    virtual int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, int layerMask,
                               bool includeDynamic, int maxShapes, int queryTriggerInteraction, bool acceptTouching) = 0;
    // The nearest hit along the ray (unit direction) within the distance, on
    // the layers of the mask; hit is untouched without one.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, RaycastHit& hit) = 0;
    // Every hit along the ray, appended to hits unsorted.
    virtual void RaycastAll(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, dynamic_array<RaycastHit>& hits) = 0;
    // The game object of the hit collider's attached body, else of the
    // collider; null without a collider.
    virtual Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) = 0;

    // True at the first box that the axis-aligned box of the segment overlaps,
    // faces included (a segment of length 0 hits a box that only touches its
    // point); false for count 0.
    static bool IntersectAny(const BatchedRaycast& ray, const AABB* boxes, size_t count);
    // The box enclosing every start and end point; for an empty batch
    // +infinity minimum and -infinity maximum on every axis.
    static MinMaxAABB ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch);
};
