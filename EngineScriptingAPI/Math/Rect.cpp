#include "EngineScriptingAPI/Math/Rect.h"

#include <cstddef>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Rect.h"

namespace ZuvevEngine
{
    int32_t Rect::GetHashCode() const
    {
        return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(width), Detail::FloatBits(y), Detail::FloatBits(height));
    }

    bool Rect::Equals(System::Object* other) const
    {
        Rect r;
        return Detail::UnboxIf(other, r) && Detail::SameFloat(x, r.x) && Detail::SameFloat(y, r.y) && Detail::SameFloat(width, r.width) &&
               Detail::SameFloat(height, r.height);
    }

    System::String* Rect::ToString() const
    {
        return ZuvevString::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
    }
}

// The engine takes the value by reference as its own Rectf.
static_assert(sizeof(ZuvevEngine::Rect) == sizeof(Rectf));
static_assert(offsetof(ZuvevEngine::Rect, x) == offsetof(Rectf, x) && offsetof(ZuvevEngine::Rect, y) == offsetof(Rectf, y) &&
              offsetof(ZuvevEngine::Rect, width) == offsetof(Rectf, width) && offsetof(ZuvevEngine::Rect, height) == offsetof(Rectf, height));

VU2RID_DESCRIBE(ZuvevEngine::Rect)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_FIELD(width);
    VU2RID_FIELD(height);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
