#pragma once
// Transform records of the animation runtime and their conversions to the
// engine's math types: trsX (translation, rotation, scale; scale is applied
// before rotation) and affineX (a rotation-scale matrix as three columns and
// a translation).
//
// Pure values: any thread.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/zevuvaz/math/QuaternionMath.h"

namespace math
{
struct trsX
{
    float4 t;
    float4 q;
    float4 s;

    trsX() : t(float4_zero()), q(quatIdentity()), s(float4_one()) {}
    trsX(float4 translation, float4 rotation, float4 scale) : t(translation), q(rotation), s(scale) {}
};
static_assert(sizeof(trsX) == 48, "three float4");

struct affineX
{
    float4 c0, c1, c2;
    float4 t;
};
static_assert(sizeof(affineX) == 64, "four float4");

inline float4 mul(const trsX& x, float4 point)
{
    return x.t + quatMulVec(x.q, point * x.s);
}

// parent ∘ child: the child's scale, then its rotation, then the parent's.
inline trsX mul(const trsX& parent, const trsX& child)
{
    return trsX(mul(parent, child.t), normalize(quatMul(parent.q, child.q)), parent.s * child.s);
}
affineX toAffine(const trsX& x);

inline float4 float4FromVector3(const Vector3f& v, float w = 0.0F) { return float4(v.x, v.y, v.z, w); }
inline Vector3f float4ToVector3(float4 v) { return Vector3f(v.v[0], v.v[1], v.v[2]); }
inline float4 float4FromQuaternion(const Quaternionf& q) { return float4(q.x, q.y, q.z, q.w); }
inline Quaternionf float4ToQuaternion(float4 q) { return Quaternionf(q.v[0], q.v[1], q.v[2], q.v[3]); }
Matrix4x4f affineToMatrix(const affineX& x);
}
