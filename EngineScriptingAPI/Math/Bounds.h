#pragma once
// ZuvevEngine.Bounds: an axis-aligned box as center and extents (half the
// size), the layout of the engine's AABB. == compares both with Vector3's
// approximate ==; Equals is exact.

#include <cstdint>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    struct Bounds
    {
        VU2RID_STRUCT(Bounds);
        Vector3 center;
        Vector3 extents;

        Bounds() = default;
        Bounds(const Vector3& inCenter, const Vector3& size) : center(inCenter), extents(size * 0.5F) {}

        Vector3 get_center() const { return center; }
        void set_center(const Vector3& v) { center = v; }
        Vector3 get_extents() const { return extents; }
        void set_extents(const Vector3& v) { extents = v; }
        Vector3 get_size() const { return extents * 2.0F; }
        void set_size(const Vector3& v) { extents = v * 0.5F; }
        Vector3 get_min() const { return center - extents; }
        Vector3 get_max() const { return center + extents; }

        void SetMinMax(const Vector3& min, const Vector3& max)
        {
            extents = (max - min) * 0.5F;
            center = min + extents;
        }
        void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point)); }
        void Encapsulate(const Bounds& bounds)
        {
            Encapsulate(bounds.center - bounds.extents);
            Encapsulate(bounds.center + bounds.extents);
        }

        friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
        friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

        int32_t GetHashCode() const { return Detail::CombineHashes(center.GetHashCode(), extents.GetHashCode()); }
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
