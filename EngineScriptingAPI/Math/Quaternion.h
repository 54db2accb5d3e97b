#pragma once
// ZuvevEngine.Quaternion: four floats (x, y, z, w; w the scalar part), the
// layout of the engine's Quaternionf. Nothing normalises it. There is no ==;
// a != b holds when Dot(a, b) <= 0.999999, so q and -q differ and a NaN
// quaternion is never != anything. Equals is exact with NaN equal to NaN.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    struct Quaternion
    {
        VU2RID_STRUCT(Quaternion);
        float x;
        float y;
        float z;
        float w;

        Quaternion() = default;
        constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

        static Quaternion get_identity() { return Quaternion(0.0F, 0.0F, 0.0F, 1.0F); }
        static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        // The Hamilton product: applied to a vector it applies b first, then a.
        friend Quaternion operator*(const Quaternion& a, const Quaternion& b)
        {
            return Quaternion(a.y * b.z + (a.w * b.x + a.x * b.w) - a.z * b.y, a.z * b.x + (a.w * b.y + a.y * b.w) - a.x * b.z,
                              a.x * b.y + (a.w * b.z + a.z * b.w) - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
        }
        // v rotated by the rotation matrix of q (a pure rotation only for a unit q).
        friend Vector3 operator*(const Quaternion& q, const Vector3& v)
        {
            float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
            float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
            float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
            float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
            return Vector3((1.0F - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                           (xy + wz) * v.x + (1.0F - (xx + zz)) * v.y + (yz - wx) * v.z,
                           (xz - wy) * v.x + (yz + wx) * v.y + (1.0F - (xx + yy)) * v.z);
        }
        friend bool operator!=(const Quaternion& a, const Quaternion& b) { return Dot(a, b) <= 0.999999F; }

        // The engine's rotations. Euler angles are degrees here: a vector is
        // turned about z first, then x, then y.
        static Quaternion Euler(float x, float y, float z);
        // Each angle in [0, 360).
        Vector3 get_eulerAngles() const;
        // z along forward, y in the plane of forward and upwards. With upwards
        // parallel to forward, the shortest turn of the z axis onto forward;
        // a zero forward logs "Look rotation viewing vector is zero" and gives the identity.
        static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards);
        // t clamped to [0, 1], along the shorter arc; Lerp normalises its linear blend.
        static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
        static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
        // The conjugate: the inverse only of a unit quaternion.
        static Quaternion Inverse(const Quaternion& rotation);

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
