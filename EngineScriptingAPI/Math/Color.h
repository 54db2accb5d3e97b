#pragma once
// ZuvevEngine.Color: four float channels (r, g, b, a), the layout of the
// engine's ColorRGBAf. Nominally 0 to 1; nothing clamps them here (only the
// conversion to Color32 does). Equals is exact with NaN equal to NaN.

#include <cstdint>

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Vector4.h"

namespace ZuvevEngine
{
    struct Color
    {
        VU2RID_STRUCT(Color);
        float r;
        float g;
        float b;
        float a;

        Color() = default;
        constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
        constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0F) {}

        static Color get_red() { return Color(1.0F, 0.0F, 0.0F, 1.0F); }
        static Color get_white() { return Color(1.0F, 1.0F, 1.0F, 1.0F); }
        static Color get_black() { return Color(0.0F, 0.0F, 0.0F, 1.0F); }
        // 235/255 and 4/255.
        static Color get_yellow() { return Color(1.0F, 0.921568632F, 0.0156862754F, 1.0F); }
        static Color get_gray() { return Color(0.5F, 0.5F, 0.5F, 1.0F); }
        static Color get_clear() { return Color(0.0F, 0.0F, 0.0F, 0.0F); }

        // t clamped to [0, 1]; alpha blends too.
        static Color Lerp(const Color& from, const Color& to, float t)
        {
            t = Mathf::Clamp01(t);
            return Color((to.r - from.r) * t + from.r, (to.g - from.g) * t + from.g, (to.b - from.b) * t + from.b,
                         (to.a - from.a) * t + from.a);
        }
        // Every channel, alpha included.
        friend Color operator*(const Color& c, float d) { return Color(c.r * d, c.g * d, c.b * d, c.a * d); }
        constexpr operator Vector4() const { return Vector4(r, g, b, a); }

        // The Vector4 hash of (r, g, b, a).
        int32_t GetHashCode() const { return Vector4(*this).GetHashCode(); }
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
