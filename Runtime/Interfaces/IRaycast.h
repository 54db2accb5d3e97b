#pragma once
// The 3D physics module's raycast interface, reached through
// GetRaycastInterface (ModuleInterfaces.h). The module declares its queries;
// the box helpers below are the interface's own and need no module.
//
// Threads: the helpers are pure (any thread).

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"

// One segment of a batch query.
struct BatchedRaycast
{
    BatchedRaycast() {}
    BatchedRaycast(uint32_t inIndex, const Vector3f& inFrom, const Vector3f& inTo) : index(inIndex), from(inFrom), to(inTo) {}
    uint32_t index = 0;
    Vector3f from;
    Vector3f to;
};

class IRaycast
{
public:
    virtual ~IRaycast() {}

    // True at the first box that the axis-aligned box of the segment overlaps,
    // faces included (a segment of length 0 hits a box that only touches its
    // point); false for count 0.
    static bool IntersectAny(const BatchedRaycast& ray, const AABB* boxes, size_t count);
    // The box enclosing every start and end point; for an empty batch
    // +infinity minimum and -infinity maximum on every axis.
    static MinMaxAABB ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch);
};
