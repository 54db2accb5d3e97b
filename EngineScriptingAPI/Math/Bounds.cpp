#include "EngineScriptingAPI/Math/Bounds.h"

#include <cstddef>

#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Geometry/AABB.h"

namespace ZuvevEngine
{
    bool Bounds::Equals(System::Object* other) const
    {
        Bounds b;
        return Detail::UnboxIf(other, b) && center.Equals(Vu2Rid::Box(b.center)) && extents.Equals(Vu2Rid::Box(b.extents));
    }

    System::String* Bounds::ToString() const { return ZuvevString::Format("Center: {0}, Extents: {1}", center, extents); }
}

// The engine takes the value by reference as its own AABB.
static_assert(sizeof(ZuvevEngine::Bounds) == sizeof(AABB));
static_assert(offsetof(ZuvevEngine::Bounds, center) == offsetof(AABB, m_Center) && offsetof(ZuvevEngine::Bounds, extents) == offsetof(AABB, m_Extent));

VU2RID_DESCRIBE(ZuvevEngine::Bounds)
{
    VU2RID_FIELD(center);
    VU2RID_FIELD(extents);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
