#pragma once
// ZuvevEngine.Plane: a normal and a distance, the layout of the engine's
// Plane; points p on it satisfy Dot(normal, p) + distance = 0.

#include "EngineScriptingAPI/Math/Ray.h"

namespace ZuvevEngine
{
    struct Plane
    {
        VU2RID_STRUCT(Plane);
        Vector3 normal;
        float distance;

        Plane() = default;
        // Through inPoint, with inNormal normalised.
        Plane(const Vector3& inNormal, const Vector3& inPoint)
            : normal(Vector3::Normalize(inNormal)), distance(-Vector3::Dot(normal, inPoint)) {}

        Vector3 get_normal() const { return normal; }
        float get_distance() const { return distance; }

        // False with enter 0 for a ray parallel to the plane; false with the
        // negative distance in enter when the plane lies behind the origin.
        bool Raycast(const Ray& ray, float& enter) const;
    };
}
