#include "EngineScriptingAPI/Math/Vector4.h"

#include <cstddef>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Vector4.h"

namespace ZuvevEngine
{
    namespace
    {
        [[noreturn]] void Vector4RaiseBadIndex() { Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Invalid Vector4 index!"); }
    }

    float Vector4::get_Item(int32_t index) const
    {
        switch (index)
        {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: Vector4RaiseBadIndex();
        }
    }

    void Vector4::set_Item(int32_t index, float value)
    {
        switch (index)
        {
            case 0: x = value; break;
            case 1: y = value; break;
            case 2: z = value; break;
            case 3: w = value; break;
            default: Vector4RaiseBadIndex();
        }
    }

    int32_t Vector4::GetHashCode() const
    {
        return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(y), Detail::FloatBits(z), Detail::FloatBits(w));
    }

    bool Vector4::Equals(System::Object* other) const
    {
        Vector4 v;
        return Detail::UnboxIf(other, v) && Detail::SameFloat(x, v.x) && Detail::SameFloat(y, v.y) && Detail::SameFloat(z, v.z) &&
               Detail::SameFloat(w, v.w);
    }

    System::String* Vector4::ToString() const { return ZuvevString::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }
}

// The engine takes the value by reference as its own Vector4f.
static_assert(sizeof(ZuvevEngine::Vector4) == sizeof(Vector4f));
static_assert(offsetof(ZuvevEngine::Vector4, x) == offsetof(Vector4f, x) && offsetof(ZuvevEngine::Vector4, y) == offsetof(Vector4f, y) &&
              offsetof(ZuvevEngine::Vector4, z) == offsetof(Vector4f, z) && offsetof(ZuvevEngine::Vector4, w) == offsetof(Vector4f, w));

VU2RID_DESCRIBE(ZuvevEngine::Vector4)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_FIELD(z);
    VU2RID_FIELD(w);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
