#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
template<typename Matrix>
void QuaternionToMatrixImpl(const Quaternionf& q, Matrix& m)
{
    const float x2 = q.x * 2.0F, y2 = q.y * 2.0F, z2 = q.z * 2.0F;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.Get(0, 0) = 1.0F - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0F - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0F - (xx + yy);
}

template<typename Matrix>
void MatrixToQuaternionImpl(const Matrix& m, Quaternionf& q)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0F)
    {
        float s = std::sqrt(trace + 1.0F);
        q.w = 0.5F * s;
        s = 0.5F / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(0, 0) < m.Get(1, 1) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0F);
        q[i] = 0.5F * s;
        s = 0.5F / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    q = Normalize(q);
}

// sign * asin(clamp(v)): the clamp in single precision, the rest in double.
float SignedAsin(float sign, float v)
{
    const float clamped = Clamp(v, -1.0F, 1.0F);
    return (float)((double)sign * std::asin((double)clamped));
}

float WrapAngle(float a)
{
    if (a < -0.0001F)
        return a + 6.2831855F;
    if (a > 6.2830853F)
        return a - 6.2831855F;
    return a;
}
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    QuaternionToMatrixImpl(q, m);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    QuaternionToMatrixImpl(q, m);
    m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0F;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.0F;
    m.Get(3, 3) = 1.0F;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    MatrixToQuaternionImpl(m, q);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q)
{
    MatrixToQuaternionImpl(m, q);
}

bool LookRotationToQuaternion(const Vector3f& viewVec, const Vector3f& upVec, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(viewVec, upVec, &m))
        return false;
    MatrixToQuaternion(m, *out);
    return true;
}

bool ZAxisToDirectionRotation(const Vector3f& forward, Quaternionf* out)
{
    const float length = Magnitude(forward);
    if (!(length > Vector3f::epsilon))
        return false;
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f::zAxis, forward / length);
    MatrixToQuaternion(m, *out);
    return true;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    float d = Dot(a, b);
    Quaternionf target = b;
    if (d < 0.0F)
    {
        target = -b;
        d = -d;
    }
    if (d < 0.95F)
    {
        const float angle = std::acos(d);
        const float invSin = 1.0F / std::sin(angle);
        return (a * std::sin((1.0F - t) * angle) + target * std::sin(t * angle)) * invSin;
    }
    return Normalize(a + (target - a) * t);
}

void CreateQuaternionFromAxisQuaternions(const Quaternionf& q1, const Quaternionf& q2, const Quaternionf& q3, Quaternionf* out)
{
    *out = (q1 * q2) * q3;
}

Quaternionf EulerToQuaternion(const Vector3f& euler, math::RotationOrder order)
{
    const float hx = euler.x * 0.5F, hy = euler.y * 0.5F, hz = euler.z * 0.5F;
    const Quaternionf qx(std::sin(hx), 0.0F, 0.0F, std::cos(hx));
    const Quaternionf qy(0.0F, std::sin(hy), 0.0F, std::cos(hy));
    const Quaternionf qz(0.0F, 0.0F, std::sin(hz), std::cos(hz));
    Quaternionf result;
    switch (order)
    {
        case math::kOrderXYZ: CreateQuaternionFromAxisQuaternions(qz, qy, qx, &result); break;
        case math::kOrderXZY: CreateQuaternionFromAxisQuaternions(qy, qz, qx, &result); break;
        case math::kOrderYZX: CreateQuaternionFromAxisQuaternions(qx, qz, qy, &result); break;
        case math::kOrderYXZ: CreateQuaternionFromAxisQuaternions(qz, qx, qy, &result); break;
        case math::kOrderZXY: CreateQuaternionFromAxisQuaternions(qy, qx, qz, &result); break;
        case math::kOrderZYX: CreateQuaternionFromAxisQuaternions(qx, qy, qz, &result); break;
        default: result = Quaternionf::identity(); break;  // not a rotation order
    }
    return result;
}

Vector3f QuaternionToEuler(const Quaternionf& q, math::RotationOrder order)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    const float xy = x * y, xz = x * z, xw = x * w, yz = y * z, yw = y * w, zw = z * w;
    const float kSingular = 0.499999F;

    // Each order: the middle angle from asin, the outer two from atan2; in the
    // singular case the first-applied angle is 0 and the last-applied one comes
    // from the P, Q, R, S products.
    Vector3f e;
    float T, P, Q, R, S;
    switch (order)
    {
        case math::kOrderXYZ:
            T = xz - yw;
            e.y = SignedAsin(-1.0F, 2.0F * T);
            P = xz - yw; Q = yz + xw; R = xz + yw; S = xw - yz;
            if (Abs(T) < kSingular)
            {
                e.x = std::atan2(2.0F * (yz + xw), ww - xx - yy + zz);
                e.z = std::atan2(2.0F * (xy + zw), ww + xx - yy - zz);
            }
            else
            {
                e.x = 0.0F;
                e.z = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        case math::kOrderXZY:
            T = xy + zw;
            e.z = SignedAsin(1.0F, 2.0F * T);
            P = xy + zw; Q = xw - yz; R = xy - zw; S = yz + xw;
            if (Abs(T) < kSingular)
            {
                e.x = std::atan2(2.0F * (xw - yz), ww - xx + yy - zz);
                e.y = std::atan2(2.0F * (yw - xz), ww + xx - yy - zz);
            }
            else
            {
                e.x = 0.0F;
                e.y = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        case math::kOrderYZX:
            T = xy - zw;
            e.z = SignedAsin(-1.0F, 2.0F * T);
            P = xy - zw; Q = xz + yw; R = xy + zw; S = yw - xz;
            if (Abs(T) < kSingular)
            {
                e.y = std::atan2(2.0F * (xz + yw), ww + xx - yy - zz);
                e.x = std::atan2(2.0F * (yz + xw), ww - xx + yy - zz);
            }
            else
            {
                e.y = 0.0F;
                e.x = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        case math::kOrderYXZ:
            T = yz + xw;
            e.x = SignedAsin(1.0F, 2.0F * T);
            P = yz + xw; Q = yw - xz; R = yz - xw; S = xz + yw;
            if (Abs(T) < kSingular)
            {
                e.y = std::atan2(2.0F * (yw - xz), ww - xx - yy + zz);
                e.z = std::atan2(2.0F * (zw - xy), ww - xx + yy - zz);
            }
            else
            {
                e.y = 0.0F;
                e.z = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        case math::kOrderZXY:
            T = yz - xw;
            e.x = SignedAsin(-1.0F, 2.0F * T);
            P = xy + zw; Q = xw - yz; R = xy - zw; S = yz + xw;
            if (Abs(T) < kSingular)
            {
                e.z = std::atan2(2.0F * (xy + zw), ww - xx + yy - zz);
                e.y = std::atan2(2.0F * (xz + yw), ww - xx - yy + zz);
            }
            else
            {
                e.z = 0.0F;
                e.y = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        case math::kOrderZYX:
            T = xz + yw;
            e.y = SignedAsin(1.0F, 2.0F * T);
            P = xz + yw; Q = zw - xy; R = xz - yw; S = xy + zw;
            if (Abs(T) < kSingular)
            {
                e.z = std::atan2(2.0F * (zw - xy), ww + xx - yy - zz);
                e.x = std::atan2(2.0F * (xw - yz), ww - xx - yy + zz);
            }
            else
            {
                e.z = 0.0F;
                e.x = std::atan2(P * S + Q * R, Q * S - P * R);
            }
            break;
        default:
            return Vector3f::zero;  // not a rotation order
    }
    return Vector3f(WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z));
}
