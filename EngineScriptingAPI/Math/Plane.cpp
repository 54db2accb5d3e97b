#include "EngineScriptingAPI/Math/Plane.h"

#include <cstddef>

#include "Runtime/Geometry/Plane.h"
namespace ZuvevEngine
{
    bool Plane::Raycast(const Ray& ray, float& enter) const
    {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0F))
        {
            enter = 0.0F;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0F;
    }
}

// The engine takes the value by reference as its own Plane.
static_assert(sizeof(ZuvevEngine::Plane) == sizeof(::Plane));
static_assert(offsetof(ZuvevEngine::Plane, normal) == offsetof(::Plane, normal) && offsetof(ZuvevEngine::Plane, distance) == offsetof(::Plane, distance));

VU2RID_DESCRIBE(ZuvevEngine::Plane)
{
    VU2RID_FIELD(normal);
    VU2RID_FIELD(distance);
}
