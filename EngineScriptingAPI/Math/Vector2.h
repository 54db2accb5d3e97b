#pragma once
// ZuvevEngine.Vector2: two floats (x, y), the layout of the engine's
// Vector2f, which internal calls take by reference as is. == is approximate
// (squared distance below 9.99999944e-11, so a NaN makes == and != both
// false); Equals is exact per component with NaN equal to NaN.

#include <cstdint>

#include "EngineScriptingAPI/Math/Mathf.h"

namespace ZuvevEngine
{
    struct Vector2
    {
        VU2RID_STRUCT(Vector2);
        float x;
        float y;

        // The squared distance below which == holds: the float one step below the float nearest to 1e-10.
        static constexpr float kEqualityBound = 9.99999944e-11F;

        Vector2() = default;
        constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

        static Vector2 get_zero() { return Vector2(0.0F, 0.0F); }
        static Vector2 get_one() { return Vector2(1.0F, 1.0F); }
        static Vector2 get_up() { return Vector2(0.0F, 1.0F); }
        static Vector2 get_right() { return Vector2(1.0F, 0.0F); }

        // 0 is x, 1 is y; any other index raises IndexOutOfRangeException.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        static Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
        static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
        static float SqrMagnitude(const Vector2& v) { return v.x * v.x + v.y * v.y; }
        float get_sqrMagnitude() const { return x * x + y * y; }
        float get_magnitude() const { return Mathf::Sqrt(get_sqrMagnitude()); }
        // In place: unit length, or (0, 0) when the length is not above 1e-5 (or is NaN).
        void Normalize()
        {
            float m = get_magnitude();
            *this = m > 1e-05F ? Vector2(x / m, y / m) : Vector2(0.0F, 0.0F);
        }
        Vector2 get_normalized() const
        {
            Vector2 copy = *this;
            copy.Normalize();
            return copy;
        }

        friend Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
        friend Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
        friend Vector2 operator*(const Vector2& v, float d) { return Vector2(v.x * d, v.y * d); }
        friend Vector2 operator/(const Vector2& v, float d) { return Vector2(v.x / d, v.y / d); }
        friend bool operator==(const Vector2& a, const Vector2& b) { return SqrMagnitude(a - b) < kEqualityBound; }
        friend bool operator!=(const Vector2& a, const Vector2& b) { return SqrMagnitude(a - b) >= kEqualityBound; }

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
