#pragma once
// ZuvevEngine.Vector4: four floats (x, y, z, w), the layout of the engine's
// Vector4f. Equals is exact per component with NaN equal to NaN.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    struct Vector4
    {
        VU2RID_STRUCT(Vector4);
        float x;
        float y;
        float z;
        float w;

        Vector4() = default;
        constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

        static Vector4 get_zero() { return Vector4(0.0F, 0.0F, 0.0F, 0.0F); }

        // 0 is x, 1 y, 2 z, 3 w; any other index raises IndexOutOfRangeException.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
        float get_sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
        friend Vector4 operator/(const Vector4& v, float d) { return Vector4(v.x / d, v.y / d, v.z / d, v.w / d); }

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
