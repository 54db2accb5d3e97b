#pragma once
// ZuvevEngine.Ray: an origin and a direction, the layout of the engine's
// Ray. The constructor and the direction setter store the direction
// normalised (a direction of length 1e-5 or less becomes zero).

#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    struct Ray
    {
        VU2RID_STRUCT(Ray);
        Vector3 origin;
        Vector3 direction;

        Ray() = default;
        Ray(const Vector3& inOrigin, const Vector3& inDirection) : origin(inOrigin), direction(inDirection.get_normalized()) {}

        Vector3 get_origin() const { return origin; }
        void set_origin(const Vector3& v) { origin = v; }
        Vector3 get_direction() const { return direction; }
        void set_direction(const Vector3& v) { direction = v.get_normalized(); }
        Vector3 GetPoint(float distance) const { return origin + direction * distance; }

        System::String* ToString() const;
    };
}
