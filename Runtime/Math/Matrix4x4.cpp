#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix4x4Private.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>

#include "Runtime/Logging/LogAssert.h"

const Matrix4x4f Matrix4x4f::identity(Matrix4x4f::kIdentity);

// out column j = a * column j of b; out may alias a or b (both are read first).
void MultiplyColumnsSSE2(const float* a, const float* b, float* out)
{
    const __m128 a0 = _mm_loadu_ps(a), a1 = _mm_loadu_ps(a + 4), a2 = _mm_loadu_ps(a + 8), a3 = _mm_loadu_ps(a + 12);
    const __m128 b0 = _mm_loadu_ps(b), b1 = _mm_loadu_ps(b + 4), b2 = _mm_loadu_ps(b + 8), b3 = _mm_loadu_ps(b + 12);
    const __m128 bc[4] = {b0, b1, b2, b3};
    __m128 r[4];
    for (int j = 0; j < 4; ++j)
    {
        const __m128 c = bc[j];
        __m128 v = _mm_mul_ps(a0, _mm_shuffle_ps(c, c, _MM_SHUFFLE(0, 0, 0, 0)));
        v = _mm_add_ps(v, _mm_mul_ps(a1, _mm_shuffle_ps(c, c, _MM_SHUFFLE(1, 1, 1, 1))));
        v = _mm_add_ps(v, _mm_mul_ps(a2, _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 2, 2, 2))));
        v = _mm_add_ps(v, _mm_mul_ps(a3, _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3))));
        r[j] = v;
    }
    for (int j = 0; j < 4; ++j)
        _mm_storeu_ps(out + j * 4, r[j]);
}

// Processors with fused multiply-adds also have 256-bit registers: two result
// columns per register, each a's column duplicated in both halves and each
// element of b spread across its half. All of a and b are read before out is
// written, so out may alias either.
__attribute__((target("avx,fma"))) void MultiplyColumnsFMA(const float* a, const float* b, float* out)
{
    const __m256 a0 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a));
    const __m256 a1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 4));
    const __m256 a2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 8));
    const __m256 a3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 12));
    const __m256 b01 = _mm256_loadu_ps(b);
    const __m256 b23 = _mm256_loadu_ps(b + 8);

    __m256 r01 = _mm256_mul_ps(a0, _mm256_permute_ps(b01, _MM_SHUFFLE(0, 0, 0, 0)));
    __m256 r23 = _mm256_mul_ps(a0, _mm256_permute_ps(b23, _MM_SHUFFLE(0, 0, 0, 0)));
    r01 = _mm256_fmadd_ps(a1, _mm256_permute_ps(b01, _MM_SHUFFLE(1, 1, 1, 1)), r01);
    r23 = _mm256_fmadd_ps(a1, _mm256_permute_ps(b23, _MM_SHUFFLE(1, 1, 1, 1)), r23);
    r01 = _mm256_fmadd_ps(a2, _mm256_permute_ps(b01, _MM_SHUFFLE(2, 2, 2, 2)), r01);
    r23 = _mm256_fmadd_ps(a2, _mm256_permute_ps(b23, _MM_SHUFFLE(2, 2, 2, 2)), r23);
    r01 = _mm256_fmadd_ps(a3, _mm256_permute_ps(b01, _MM_SHUFFLE(3, 3, 3, 3)), r01);
    r23 = _mm256_fmadd_ps(a3, _mm256_permute_ps(b23, _MM_SHUFFLE(3, 3, 3, 3)), r23);

    _mm256_storeu_ps(out, r01);
    _mm256_storeu_ps(out + 8, r23);
}

bool ProcessorHasFusedMultiplyAdd()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx");
}

namespace
{
typedef void (*MultiplyColumnsFunc)(const float* a, const float* b, float* out);

// Constant-initialized to the baseline path so products made during other static
// initializers are correct; switched once at start-up when the processor (and the
// operating system's register saving) supports fused multiply-adds.
MultiplyColumnsFunc s_MultiplyColumns = &MultiplyColumnsSSE2;
bool s_UsesFMA = false;

struct SelectMultiplyAtStartup
{
    SelectMultiplyAtStartup()
    {
        if (ProcessorHasFusedMultiplyAdd())
        {
            s_MultiplyColumns = &MultiplyColumnsFMA;
            s_UsesFMA = true;
        }
    }
} s_SelectMultiplyAtStartup;

void Transform3x3(const Matrix4x4f& m, const Vector3f& p, Vector3f& out)
{
    out = m.MultiplyVector3(p);
}

void Transform3x4(const Matrix4x4f& m, const Vector3f& p, Vector3f& out)
{
    out = m.MultiplyPoint3(p);
}

template<void (*Transform)(const Matrix4x4f&, const Vector3f&, Vector3f&)>
void TransformStrided(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    const uint8_t* src = reinterpret_cast<const uint8_t*>(in);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        std::memcpy(&p, src, sizeof(p));
        Vector3f r;
        Transform(m, p, r);
        std::memcpy(dst, &r, sizeof(r));
    }
}
}

bool Matrix4x4fUsesFusedMultiplyAdd()
{
    return s_UsesFMA;
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& other)
{
    *this = other;
}

Matrix4x4f::Matrix4x4f(const float data[16])
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = data[i];
}

Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& other)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = other.Get(r, c);
        Get(3, c) = 0.0F;
        Get(c, 3) = 0.0F;
    }
    Get(3, 3) = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = (i % 5 == 0) ? 1.0F : 0.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = 0.0F;
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = (double)Get(r, c);
    // Laplace expansion along the top two rows: every 2x2 minor of rows 0-1 times
    // its complementary minor of rows 2-3.
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return (float)(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b)
{
    s_MultiplyColumns(m_Data, b.m_Data, m_Data);
    return *this;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    AssertMsg(&out != &a && &out != &b, "MultiplyMatrices3x4 output aliases an input");
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            float v = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
            if (c == 3)
                v += a.Get(r, 3);
            out.Get(r, c) = v;
        }
        out.Get(3, c) = c == 3 ? 1.0F : 0.0F;
    }
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    SetColumn(0, Vector4f(x, 0.0F));
    SetColumn(1, Vector4f(y, 0.0F));
    SetColumn(2, Vector4f(z, 0.0F));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = x[c];
        Get(1, c) = y[c];
        Get(2, c) = z[c];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetBasis(x, y, z);
    SetPosition(pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetIdentity();
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& pos, const Quaternionf& q)
{
    QuaternionToMatrix(q, *this);
    SetPosition(pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& pos, const Quaternionf& q, const Vector3f& s)
{
    QuaternionToMatrix(q, *this);
    for (int r = 0; r < 3; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    SetPosition(pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& pos, const Quaternionf& q)
{
    QuaternionToMatrix(Conjugate(q), *this);
    Translate(-pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    const float halfAngle = ((fovy * 0.5F) / 360.0F * 2.0F) * 3.1415927F;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotan, float zNear, float zFar)
{
    const float deltaZ = zNear - zFar;
    SetZero();
    Get(0, 0) = cotan;
    Get(1, 1) = cotan;
    Get(2, 2) = (zNear + zFar) / deltaZ;
    Get(2, 3) = 2.0F * zNear * zFar / deltaZ;
    Get(3, 2) = -1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0F * zNear / (right - left);
    Get(0, 2) = (left + right) / (right - left);
    Get(1, 1) = 2.0F * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zNear + zFar) / (zFar - zNear);
    Get(2, 3) = -(2.0F * zFar * zNear) / (zFar - zNear);
    Get(3, 2) = -1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0F / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0F / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0F / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    return *this;
}

bool Matrix4x4f::Invert_Full()
{
    return InvertMatrix4x4_Full(m_Data, m_Data);
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& output) const
{
    const Vector4f p = MultiplyVector4(Vector4f(v, 1.0F));
    if (Abs(p.w) > 0.0000001F)
    {
        output = Vector3f(p.x, p.y, p.z) * (1.0F / p.w);
        return true;
    }
    output = Vector3f::zero;
    return false;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(Abs(a[i] - b[i]) <= epsilon))
            return false;
    return true;
}

TransformType ComputeTransformType(const Matrix4x4f& m, float epsilon)
{
    const float sx = Magnitude(m.GetAxisX());
    const float sy = Magnitude(m.GetAxisY());
    const float sz = Magnitude(m.GetAxisZ());
    const float minS = std::min(sx, std::min(sy, sz));
    const float maxS = std::max(sx, std::max(sy, sz));
    const double eps = (double)epsilon;
    if ((double)minS >= 1.0 - eps && (double)maxS <= 1.0 + eps)
        return kNoScaleTransform;
    if (minS == 0.0F)
        return kNonUniformScaleTransform;
    if ((double)(maxS / minS) < 1.0 + eps)
        return kUniformScaleTransform;
    return kNonUniformScaleTransform;
}

bool InvertMatrix4x4_Full(const float* in, float* out)
{
    // Rows of the input followed by the rows of the identity.
    float wtmp[4][8];
    float* rows[4] = {wtmp[0], wtmp[1], wtmp[2], wtmp[3]};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            wtmp[r][c] = in[c * 4 + r];
            wtmp[r][c + 4] = r == c ? 1.0F : 0.0F;
        }

    for (int k = 0; k < 4; ++k)
    {
        // Bubble larger magnitudes in column k upward; ties keep their order.
        for (int i = 3; i > k; --i)
            if (Abs(rows[i][k]) > Abs(rows[i - 1][k]))
            {
                float* t = rows[i];
                rows[i] = rows[i - 1];
                rows[i - 1] = t;
            }
        const float pivot = rows[k][k];
        if (pivot == 0.0F)
        {
            for (int i = 0; i < 16; ++i)
                out[i] = 0.0F;
            return false;
        }
        for (int i = k + 1; i < 4; ++i)
        {
            const float m = rows[i][k] / pivot;
            rows[i][k] = 0.0F;
            for (int j = k + 1; j < 8; ++j)
                rows[i][j] -= m * rows[k][j];
        }
    }

    for (int k = 3; k >= 0; --k)
    {
        const float s = 1.0F / rows[k][k];
        for (int j = 4; j < 8; ++j)
            rows[k][j] *= s;
        for (int i = k - 1; i >= 0; --i)
        {
            const float m = rows[i][k];
            for (int j = 4; j < 8; ++j)
                rows[i][j] -= m * rows[k][j];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = rows[r][c + 4];
    return true;
}

bool InvertMatrix4x4_General3D(const float* in, float* out)
{
    AssertMsg(in != out, "InvertMatrix4x4_General3D cannot invert in place");
#define IN(r, c) in[(c) * 4 + (r)]
#define OUT(r, c) out[(c) * 4 + (r)]
    float pos = 0.0F, neg = 0.0F, t;
    t = IN(0, 0) * IN(1, 1) * IN(2, 2); if (t >= 0.0F) pos += t; else neg += t;
    t = IN(1, 0) * IN(2, 1) * IN(0, 2); if (t >= 0.0F) pos += t; else neg += t;
    t = IN(2, 0) * IN(0, 1) * IN(1, 2); if (t >= 0.0F) pos += t; else neg += t;
    t = -IN(2, 0) * IN(1, 1) * IN(0, 2); if (t >= 0.0F) pos += t; else neg += t;
    t = -IN(1, 0) * IN(0, 1) * IN(2, 2); if (t >= 0.0F) pos += t; else neg += t;
    t = -IN(0, 0) * IN(2, 1) * IN(1, 2); if (t >= 0.0F) pos += t; else neg += t;
    const float det = pos + neg;

    if ((double)(det * det) < 1e-25)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0F;
        return false;
    }

    const float invDet = 1.0F / det;
    OUT(0, 0) = (IN(1, 1) * IN(2, 2) - IN(2, 1) * IN(1, 2)) * invDet;
    OUT(1, 0) = -(IN(1, 0) * IN(2, 2) - IN(2, 0) * IN(1, 2)) * invDet;
    OUT(2, 0) = (IN(1, 0) * IN(2, 1) - IN(2, 0) * IN(1, 1)) * invDet;
    OUT(0, 1) = -(IN(0, 1) * IN(2, 2) - IN(2, 1) * IN(0, 2)) * invDet;
    OUT(1, 1) = (IN(0, 0) * IN(2, 2) - IN(2, 0) * IN(0, 2)) * invDet;
    OUT(2, 1) = -(IN(0, 0) * IN(2, 1) - IN(2, 0) * IN(0, 1)) * invDet;
    OUT(0, 2) = (IN(0, 1) * IN(1, 2) - IN(1, 1) * IN(0, 2)) * invDet;
    OUT(1, 2) = -(IN(0, 0) * IN(1, 2) - IN(1, 0) * IN(0, 2)) * invDet;
    OUT(2, 2) = (IN(0, 0) * IN(1, 1) - IN(1, 0) * IN(0, 1)) * invDet;

    OUT(0, 3) = -(IN(0, 3) * OUT(0, 0) + IN(1, 3) * OUT(0, 1) + IN(2, 3) * OUT(0, 2));
    OUT(1, 3) = -(IN(0, 3) * OUT(1, 0) + IN(1, 3) * OUT(1, 1) + IN(2, 3) * OUT(1, 2));
    OUT(2, 3) = -(IN(0, 3) * OUT(2, 0) + IN(1, 3) * OUT(2, 1) + IN(2, 3) * OUT(2, 2));

    OUT(3, 0) = 0.0F;
    OUT(3, 1) = 0.0F;
    OUT(3, 2) = 0.0F;
    OUT(3, 3) = 1.0F;
#undef IN
#undef OUT
    return true;
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    TransformStrided<&Transform3x3>(m, in, inStride, out, outStride, count);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    TransformStrided<&Transform3x4>(m, in, inStride, out, outStride, count);
}
