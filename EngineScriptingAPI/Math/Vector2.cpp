#include "EngineScriptingAPI/Math/Vector2.h"

#include <cstddef>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Vector2.h"

namespace ZuvevEngine
{
    namespace
    {
        [[noreturn]] void RaiseBadIndex() { Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Invalid Vector2 index!"); }
    }

    float Vector2::get_Item(int32_t index) const
    {
        switch (index)
        {
            case 0: return x;
            case 1: return y;
            default: RaiseBadIndex();
        }
    }

    void Vector2::set_Item(int32_t index, float value)
    {
        switch (index)
        {
            case 0: x = value; break;
            case 1: y = value; break;
            default: RaiseBadIndex();
        }
    }

    int32_t Vector2::GetHashCode() const { return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(y)); }

    bool Vector2::Equals(System::Object* other) const
    {
        Vector2 v;
        return Detail::UnboxIf(other, v) && Detail::SameFloat(x, v.x) && Detail::SameFloat(y, v.y);
    }

    System::String* Vector2::ToString() const { return ZuvevString::Format("({0:F1}, {1:F1})", x, y); }
}

// The engine takes the value by reference as its own Vector2f.
static_assert(sizeof(ZuvevEngine::Vector2) == sizeof(Vector2f));
static_assert(offsetof(ZuvevEngine::Vector2, x) == offsetof(Vector2f, x) && offsetof(ZuvevEngine::Vector2, y) == offsetof(Vector2f, y));

VU2RID_DESCRIBE(ZuvevEngine::Vector2)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
