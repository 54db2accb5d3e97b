#include "Runtime/Interfaces/IRaycast.h"

#include "Runtime/Geometry/Intersection.h"

bool IRaycast::IntersectAny(const BatchedRaycast& ray, const AABB* boxes, size_t count)
{
    const Vector3f half = (ray.to - ray.from) * 0.5F;
    const AABB segment(ray.from + half, Abs(half));
    for (size_t i = 0; i < count; ++i)
    {
        if (IntersectAABBAABBInclusive(segment, boxes[i]))
            return true;
    }
    return false;
}

MinMaxAABB IRaycast::ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch)
{
    MinMaxAABB box;
    for (const BatchedRaycast& ray : batch)
    {
        box.Encapsulate(ray.from);
        box.Encapsulate(ray.to);
    }
    return box;
}
