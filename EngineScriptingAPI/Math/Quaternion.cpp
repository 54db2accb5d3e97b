#include "EngineScriptingAPI/Math/Quaternion.h"

#include <cstddef>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Quaternion.h"

namespace ZuvevEngine
{
    int32_t Quaternion::GetHashCode() const
    {
        return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(y), Detail::FloatBits(z), Detail::FloatBits(w));
    }

    bool Quaternion::Equals(System::Object* other) const
    {
        Quaternion q;
        return Detail::UnboxIf(other, q) && Detail::SameFloat(x, q.x) && Detail::SameFloat(y, q.y) && Detail::SameFloat(z, q.z) &&
               Detail::SameFloat(w, q.w);
    }

    System::String* Quaternion::ToString() const { return ZuvevString::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }
}

// The engine takes the value by reference as its own Quaternionf.
static_assert(sizeof(ZuvevEngine::Quaternion) == sizeof(Quaternionf));
static_assert(offsetof(ZuvevEngine::Quaternion, x) == offsetof(Quaternionf, x) && offsetof(ZuvevEngine::Quaternion, y) == offsetof(Quaternionf, y) &&
              offsetof(ZuvevEngine::Quaternion, z) == offsetof(Quaternionf, z) && offsetof(ZuvevEngine::Quaternion, w) == offsetof(Quaternionf, w));

VU2RID_DESCRIBE(ZuvevEngine::Quaternion)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_FIELD(z);
    VU2RID_FIELD(w);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
