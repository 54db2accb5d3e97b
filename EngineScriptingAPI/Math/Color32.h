#pragma once
// ZuvevEngine.Color32: four byte channels (r, g, b, a), the layout of the
// engine's ColorRGBA32 (as a little-endian word r is the lowest byte).

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"

namespace ZuvevEngine
{
    struct Color32
    {
        VU2RID_STRUCT(Color32);
        uint8_t r;
        uint8_t g;
        uint8_t b;
        uint8_t a;

        Color32() = default;
        constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
        // The implicit conversions. From a Color: each channel clamped to [0, 1],
        // times 255, truncated (127.5 gives 127); to a Color: each byte / 255.
        Color32(const Color& c) : r(FromChannel(c.r)), g(FromChannel(c.g)), b(FromChannel(c.b)), a(FromChannel(c.a)) {}
        operator Color() const { return Color(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }

        // t clamped to [0, 1]; per channel a + (b - a) * t in float, truncated.
        static Color32 Lerp(const Color32& from, const Color32& to, float t)
        {
            t = Mathf::Clamp01(t);
            return Color32(Blend(from.r, to.r, t), Blend(from.g, to.g, t), Blend(from.b, to.b, t), Blend(from.a, to.a, t));
        }

        System::String* ToString() const;

    private:
        static uint8_t FromChannel(float c) { return static_cast<uint8_t>(Detail::TruncateToInt32(Mathf::Clamp01(c) * 255.0F)); }
        static uint8_t Blend(uint8_t from, uint8_t to, float t)
        {
            return static_cast<uint8_t>(Detail::TruncateToInt32(from + static_cast<float>(static_cast<int32_t>(to) - from) * t));
        }
    };
}
