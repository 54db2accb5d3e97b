#include "EngineScriptingAPI/Math/Color.h"

#include <cstddef>

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Color.h"

namespace ZuvevEngine
{
    bool Color::Equals(System::Object* other) const
    {
        Color c;
        return Detail::UnboxIf(other, c) && Detail::SameFloat(r, c.r) && Detail::SameFloat(g, c.g) && Detail::SameFloat(b, c.b) &&
               Detail::SameFloat(a, c.a);
    }

    System::String* Color::ToString() const { return ZuvevString::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

    System::String* Color32::ToString() const { return ZuvevString::Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }
}

// The engine takes the values by reference as its own ColorRGBAf and ColorRGBA32.
static_assert(sizeof(ZuvevEngine::Color) == sizeof(ColorRGBAf));
static_assert(offsetof(ZuvevEngine::Color, r) == offsetof(ColorRGBAf, r) && offsetof(ZuvevEngine::Color, g) == offsetof(ColorRGBAf, g) &&
              offsetof(ZuvevEngine::Color, b) == offsetof(ColorRGBAf, b) && offsetof(ZuvevEngine::Color, a) == offsetof(ColorRGBAf, a));
static_assert(sizeof(ZuvevEngine::Color32) == sizeof(ColorRGBA32));
static_assert(offsetof(ZuvevEngine::Color32, r) == offsetof(ColorRGBA32, r) && offsetof(ZuvevEngine::Color32, g) == offsetof(ColorRGBA32, g) &&
              offsetof(ZuvevEngine::Color32, b) == offsetof(ColorRGBA32, b) && offsetof(ZuvevEngine::Color32, a) == offsetof(ColorRGBA32, a));

VU2RID_DESCRIBE(ZuvevEngine::Color)
{
    VU2RID_FIELD(r);
    VU2RID_FIELD(g);
    VU2RID_FIELD(b);
    VU2RID_FIELD(a);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
VU2RID_DESCRIBE(ZuvevEngine::Color32)
{
    VU2RID_FIELD(r);
    VU2RID_FIELD(g);
    VU2RID_FIELD(b);
    VU2RID_FIELD(a);
    VU2RID_VIRTUAL(ToString);
}
