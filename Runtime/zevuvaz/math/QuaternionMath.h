#pragma once
// Quaternion operations and the fast trigonometric approximations of the
// animation runtime. Quaternions are float4 (x, y, z, w); products are
// Hamilton products with the left operand applied last. The approximations
// are the runtime's own (their errors: sine and cosine within 4e-4, the
// arctangent within 5.5e-3, the arcsine within 1e-3, x⁴ within 1%), fixed so
// that every platform animates alike.
//
// Pure values: any thread.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/zevuvaz/math/Float4.h"

namespace math
{
inline float4 quatIdentity() { return float4(0.0F, 0.0F, 0.0F, 1.0F); }

inline float4 quatConj(float4 q) { return float4(-q.v[0], -q.v[1], -q.v[2], q.v[3]); }

inline float4 quatMul(float4 a, float4 b)
{
    // x: aw bx + ax bw + ay bz - az by, and so on; w: aw bw - ax bx - ay by - az bz.
    const float4 flipW(1.0F, 1.0F, 1.0F, -1.0F);
    return swizzle<3, 3, 3, 3>(a) * b + swizzle<0, 1, 2, 0>(a) * swizzle<3, 3, 3, 0>(b) * flipW +
           swizzle<1, 2, 0, 1>(a) * swizzle<2, 0, 1, 1>(b) * flipW - swizzle<2, 0, 1, 2>(a) * swizzle<1, 2, 0, 2>(b);
}

// v + 2w (q.xyz × v) + 2 q.xyz × (q.xyz × v), for a unit quaternion.
inline float4 quatMulVec(float4 q, float4 v)
{
    const float4 u(q.v[0], q.v[1], q.v[2], 0.0F);
    const float4 t = cross(u, v);
    const float4 two(2.0F);
    return v + two * float4(q.v[3]) * t + two * cross(u, t);
}

// The shortest arc turning direction a onto b, not normalised:
// (a × b, a·b + √(|a|²|b|²)); zero when they are opposite or either is zero.
inline float4 quatArc(float4 a, float4 b)
{
    float4 s = cross(a, b);
    s.v[3] = dot3(a, b) + std::sqrt(dot3(a, a) * dot3(b, b));
    return s;
}

// The rotation of an orthonormal matrix given by its three columns.
float4 quatFromMatrixColumns(float4 c0, float4 c1, float4 c2);

// Nearest integer by adding and subtracting 2^23 with the argument's sign.
inline float roundNearest(float x)
{
    const float big = std::copysign(8388608.0F, x);
    return (x + big) - big;
}

inline float polySinQuarter(float r)
{
    const float r2 = r * r;
    return r * (6.2831855F - 41.283184F * r2 + 76.03546F * r2 * r2);
}
inline float cos(float x)
{
    const float t = x * 0.15915494F;
    return polySinQuarter(0.25F - std::fabs(t - roundNearest(t)));
}
inline float sin(float x)
{
    const float t = x * 0.15915494F - 0.25F;
    return polySinQuarter(0.25F - std::fabs(t - roundNearest(t)));
}
inline float tan(float x) { return sin(x) / cos(x); }

inline float atan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float a = std::fmin(ax, ay) / std::fmax(std::fmax(ax, ay), 1.17549435e-38F);
    float p = a * (0.97056276F - 0.18951416F * a * a);
    if (ay > ax)
        p = 1.5707964F - p;
    if (x < 0.0F)
        p = 3.1415927F - p;
    return std::copysign(p, y);
}

inline float asin(float x)
{
    const float a = std::fabs(x);
    const float r = 1.57046F + std::sqrt(1.0F - a) * (-1.57046F + 0.202755F * a - 0.0472596F * a * a);
    return std::copysign(r, x);
}
inline float acos(float x) { return 1.5707964F - asin(x); }

// x⁴ as exp2(4 log2 x) with the runtime's polynomial log and exp, for x > 0.
float pow4(float x);

// Per order the signs that combine (sx cy cz, cx sy cz, cx cy sz, cx cy cz)
// and (cx sy sz, sx cy sz, sx sy cz, sx sy sz) of the half angles into a quaternion.
struct RotationOrderSigns
{
    float4 first;
    float4 second;
};
extern const RotationOrderSigns kRotationOrderLUT[kRotationOrderCount];

// The quaternion of three angles in radians applied in the given order,
// through the fast sine and cosine of the half angles.
float4 eulerToQuat(float4 euler, RotationOrder order);
}
