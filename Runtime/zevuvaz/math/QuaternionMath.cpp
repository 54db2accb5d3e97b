#include "Runtime/zevuvaz/math/QuaternionMath.h"

#include "Runtime/zevuvaz/math/Transforms.h"

namespace math
{
const RotationOrderSigns kRotationOrderLUT[kRotationOrderCount] = {
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(-1.0F, 1.0F, -1.0F, 1.0F)},  // XYZ
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(1.0F, 1.0F, -1.0F, -1.0F)},  // XZY
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(-1.0F, -1.0F, 1.0F, 1.0F)},  // YZX
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(-1.0F, 1.0F, 1.0F, -1.0F)},  // YXZ
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(1.0F, -1.0F, -1.0F, 1.0F)},  // ZXY
    {float4(1.0F, 1.0F, 1.0F, 1.0F), float4(1.0F, -1.0F, 1.0F, -1.0F)},  // ZYX
};

float4 eulerToQuat(float4 euler, RotationOrder order)
{
    const float hx = euler.v[0] * 0.5F, hy = euler.v[1] * 0.5F, hz = euler.v[2] * 0.5F;
    const float sx = sin(hx), sy = sin(hy), sz = sin(hz);
    const float cx = cos(hx), cy = cos(hy), cz = cos(hz);
    const float4 first(sx * cy * cz, cx * sy * cz, cx * cy * sz, cx * cy * cz);
    const float4 second(cx * sy * sz, sx * cy * sz, sx * sy * cz, sx * sy * sz);
    const RotationOrderSigns& signs = kRotationOrderLUT[(unsigned)order < kRotationOrderCount ? order : kOrderXYZ];
    return signs.first * first + signs.second * second;
}

float4 quatFromMatrixColumns(float4 c0, float4 c1, float4 c2)
{
    const float m00 = c0.v[0], m10 = c0.v[1], m20 = c0.v[2];
    const float m01 = c1.v[0], m11 = c1.v[1], m21 = c1.v[2];
    const float m02 = c2.v[0], m12 = c2.v[1], m22 = c2.v[2];
    float4 q;
    if (m22 < 0.0F)
    {
        if (m00 > m11)
        {
            const float t = 1.0F + m00 - m11 - m22;
            q = float4(t, m01 + m10, m20 + m02, m21 - m12) * float4(0.5F * rsqrt(t));
        }
        else
        {
            const float t = 1.0F - m00 + m11 - m22;
            q = float4(m01 + m10, t, m12 + m21, m02 - m20) * float4(0.5F * rsqrt(t));
        }
    }
    else if (m00 < -m11)
    {
        const float t = 1.0F - m00 - m11 + m22;
        q = float4(m20 + m02, m12 + m21, t, m10 - m01) * float4(0.5F * rsqrt(t));
    }
    else
    {
        const float t = 1.0F + m00 + m11 + m22;
        q = float4(m21 - m12, m02 - m20, m10 - m01, t) * float4(0.5F * rsqrt(t));
    }
    return q;
}

namespace
{
float FastLog2(float x)
{
    int exponent;
    const float mantissa = std::frexp(x, &exponent);  // x = mantissa 2^exponent, mantissa in [0.5, 1)
    const float m = mantissa * 2.0F - 1.0F;
    return (float)(exponent - 1) + m * 1.4379071F + m * m * (0.19438113F * m - 0.6322882F);
}

float FastExp2(float y)
{
    y = std::fmax(y, -127.0F);
    const float whole = std::floor(y);
    const float f = y - whole;
    return std::ldexp(1.0F + 0.6822701F * f + 0.31772992F * f * f, (int)whole);
}
}

float pow4(float x)
{
    return FastExp2(4.0F * FastLog2(x));
}

affineX toAffine(const trsX& x)
{
    affineX a;
    a.c0 = quatMulVec(x.q, float4(x.s.v[0], 0.0F, 0.0F, 0.0F));
    a.c1 = quatMulVec(x.q, float4(0.0F, x.s.v[1], 0.0F, 0.0F));
    a.c2 = quatMulVec(x.q, float4(0.0F, 0.0F, x.s.v[2], 0.0F));
    a.t = float4(x.t.v[0], x.t.v[1], x.t.v[2], 1.0F);
    return a;
}

Matrix4x4f affineToMatrix(const affineX& x)
{
    Matrix4x4f m;
    const float4* columns[4] = {&x.c0, &x.c1, &x.c2, &x.t};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = columns[column]->v[row];
    for (int column = 0; column < 3; ++column)
        m.Get(3, column) = 0.0F;
    m.Get(3, 3) = 1.0F;
    return m;
}
}
