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

namespace Zuvev
{
    class GameObject;
}

// What a ray query hit: the module fills it and names the game object behind it.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    float distance = 0.0F;
    // The module's own record of the collider hit.
    void* collider = nullptr;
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

class IRaycast
{
public:
    virtual ~IRaycast() {}

    // The nearest hit along the ray (unit direction) within the distance, on
    // the layers of the mask; queryTriggers says whether trigger colliders count.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, int queryTriggers, RaycastHit& hit) = 0;
    virtual Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) = 0;

    // True at the first box that the axis-aligned box of the segment overlaps,
    // faces included (a segment of length 0 hits a box that only touches its
    // point); false for count 0.
    static bool IntersectAny(const BatchedRaycast& ray, const AABB* boxes, size_t count);
    // The box enclosing every start and end point; for an empty batch
    // +infinity minimum and -infinity maximum on every axis.
    static MinMaxAABB ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch);
};
