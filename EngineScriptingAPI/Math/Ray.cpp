#include "EngineScriptingAPI/Math/Ray.h"

#include <cstddef>

#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Geometry/Ray.h"

namespace ZuvevEngine
{
    System::String* Ray::ToString() const { return ZuvevString::Format("Origin: {0}, Dir: {1}", origin, direction); }
}

// The engine takes the value by reference as its own Ray.
static_assert(sizeof(ZuvevEngine::Ray) == sizeof(::Ray));
static_assert(offsetof(ZuvevEngine::Ray, origin) == offsetof(::Ray, m_Origin) && offsetof(ZuvevEngine::Ray, direction) == offsetof(::Ray, m_Direction));

VU2RID_DESCRIBE(ZuvevEngine::Ray)
{
    VU2RID_FIELD(origin);
    VU2RID_FIELD(direction);
    VU2RID_VIRTUAL(ToString);
}
