#pragma once
// ZuvevEngine.Vector3: three floats (x, y, z), the layout of the engine's
// Vector3f, which internal calls take by reference as is. == is approximate
// (squared distance below 9.99999944e-11, so a NaN makes == and != both
// false); Equals is exact per component with NaN equal to NaN. Everything
// here is a value computation in single precision.

#include <cstdint>

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Vector2.h"

namespace ZuvevEngine
{
    struct Vector3
    {
        VU2RID_STRUCT(Vector3);
        float x;
        float y;
        float z;

        static constexpr float kEqualityBound = Vector2::kEqualityBound;

        Vector3() = default;
        constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
        constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.0F) {}
        // The implicit conversions: from a Vector2 with z = 0, to a Vector2 without z.
        constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0F) {}
        constexpr operator Vector2() const { return Vector2(x, y); }

        static Vector3 get_zero() { return Vector3(0.0F, 0.0F, 0.0F); }
        static Vector3 get_one() { return Vector3(1.0F, 1.0F, 1.0F); }
        static Vector3 get_up() { return Vector3(0.0F, 1.0F, 0.0F); }
        static Vector3 get_down() { return Vector3(0.0F, -1.0F, 0.0F); }
        static Vector3 get_left() { return Vector3(-1.0F, 0.0F, 0.0F); }
        static Vector3 get_right() { return Vector3(1.0F, 0.0F, 0.0F); }
        static Vector3 get_forward() { return Vector3(0.0F, 0.0F, 1.0F); }
        static Vector3 get_back() { return Vector3(0.0F, 0.0F, -1.0F); }

        // 0 is x, 1 y, 2 z; any other index raises IndexOutOfRangeException.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        static float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
        static float Magnitude(const Vector3& v) { return Mathf::Sqrt(SqrMagnitude(v)); }
        float get_sqrMagnitude() const { return SqrMagnitude(*this); }
        float get_magnitude() const { return Magnitude(*this); }
        // Unit length, or (0, 0, 0) when the length is not above 1e-5 (or is NaN).
        static Vector3 Normalize(const Vector3& v)
        {
            float m = Magnitude(v);
            return m > 1e-05F ? v / m : Vector3(0.0F, 0.0F, 0.0F);
        }
        Vector3 get_normalized() const { return Normalize(*this); }
        static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
        // Per component, a's value when strictly smaller (larger), else b's.
        static Vector3 Min(const Vector3& a, const Vector3& b)
        {
            return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
        }
        static Vector3 Max(const Vector3& a, const Vector3& b)
        {
            return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
        }
        // t clamped to [0, 1].
        static Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
        {
            t = Mathf::Clamp01(t);
            return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }
        // Spherical interpolation by the engine, t clamped to [0, 1]: direction
        // rotated, length blended linearly; nearly parallel or very short
        // vectors blend linearly.
        static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
        // target when it is within maxDistanceDelta; a negative delta moves away.
        static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
        // A negative maxLength reverses a vector longer than |maxLength|.
        static Vector3 ClampMagnitude(const Vector3& v, float maxLength)
        {
            return SqrMagnitude(v) > maxLength * maxLength ? Normalize(v) * maxLength : v;
        }
        // A critically damped spring towards target; currentVelocity is read and written.
        static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                                  float maxSpeed, float deltaTime);
        // The same with no speed limit, over this frame's Time.deltaTime.
        static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime);

        Vector3 operator-() const { return Vector3(-x, -y, -z); }
        friend Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
        friend Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
        friend Vector3 operator*(const Vector3& v, float d) { return Vector3(v.x * d, v.y * d, v.z * d); }
        friend Vector3 operator*(float d, const Vector3& v) { return Vector3(v.x * d, v.y * d, v.z * d); }
        friend Vector3 operator/(const Vector3& v, float d) { return Vector3(v.x / d, v.y / d, v.z / d); }
        friend bool operator==(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < kEqualityBound; }
        friend bool operator!=(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) >= kEqualityBound; }

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
