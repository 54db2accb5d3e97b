#pragma once
// A 4x4 float matrix, column-major: element (row, column) is at column * 4 + row.
// Points are column vectors multiplied on the right (M * p); the translation is
// column 3 and an affine matrix has the bottom row 0, 0, 0, 1.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The scale of a transform matrix. ComputeTransformType yields the first three;
// the transform hierarchy adds kOddNegativeScaleTransform.
enum TransformType
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1 << 0,
    kNonUniformScaleTransform = 1 << 1,
    kOddNegativeScaleTransform = 1 << 2,
};

class Matrix4x4f
{
public:
    float m_Data[16];

    enum InitIdentity { kIdentity };

    Matrix4x4f() { SetIdentity(); }
    constexpr explicit Matrix4x4f(InitIdentity) : m_Data{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // The 3x3 in the upper-left, zero translation, bottom row 0, 0, 0, 1.
    explicit Matrix4x4f(const Matrix3x3f& other);
    // Sixteen floats in storage (column-major) order.
    explicit Matrix4x4f(const float data[16]);
    Matrix4x4f& operator=(const Matrix3x3f& other);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector4f GetColumn(int c) const { return Vector4f(m_Data + c * 4); }
    Vector4f GetRow(int r) const { return Vector4f(m_Data[r], m_Data[r + 4], m_Data[r + 8], m_Data[r + 12]); }
    void SetColumn(int c, const Vector4f& v) { m_Data[c * 4] = v.x; m_Data[c * 4 + 1] = v.y; m_Data[c * 4 + 2] = v.z; m_Data[c * 4 + 3] = v.w; }
    void SetRow(int r, const Vector4f& v) { m_Data[r] = v.x; m_Data[r + 4] = v.y; m_Data[r + 8] = v.z; m_Data[r + 12] = v.w; }
    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& p) { m_Data[12] = p.x; m_Data[13] = p.y; m_Data[14] = p.z; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // Full 4x4 determinant, evaluated in double.
    float GetDeterminant() const;

    // this = this * b. Uses fused multiply-adds when the processor has them, so
    // results may differ from a plain product in the last bits.
    Matrix4x4f& operator*=(const Matrix4x4f& b);

    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& s);
    // this = this * scale(s).
    Matrix4x4f& Scale(const Vector3f& s);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    // this = this * translate(t).
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& pos, const Quaternionf& q);
    Matrix4x4f& SetTRS(const Vector3f& pos, const Quaternionf& q, const Vector3f& s);
    // The inverse of SetTR(pos, q) for a unit q.
    Matrix4x4f& SetTRInverse(const Vector3f& pos, const Quaternionf& q);

    // fovy in degrees; a right-handed projection to the [-1, 1] depth range.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotan, float zNear, float zFar);
    // An off-centre frustum; note top comes before bottom.
    Matrix4x4f& SetPerspective(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4f& Transpose();
    // Full inverse in place; false (matrix all zeros) when singular.
    bool Invert_Full();

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    Vector4f MultiplyVector4(const Vector4f& v) const
    {
        return Vector4f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12] * v.w,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13] * v.w,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14] * v.w,
                        m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15] * v.w);
    }
    // The projective transform with the divide by w; false (output zero) when |w| is
    // not above 0.0000001.
    bool PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& output) const;

    static const Matrix4x4f identity;
};

inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b) { Matrix4x4f r = a; r *= b; return r; }

// Whether operator*= found fused multiply-adds on this processor at start-up.
bool Matrix4x4fUsesFusedMultiplyAdd();

// Product of two affine matrices; out must alias neither a nor b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = 0.00001F);
TransformType ComputeTransformType(const Matrix4x4f& m, float epsilon = 0.00001F);

// General inverse (Gauss-Jordan with row reordering); in and out may be the same.
// False with an all-zero output only when a pivot is exactly zero.
bool InvertMatrix4x4_Full(const float* in, float* out);
// Inverse of an affine matrix; in and out must differ. False with an all-zero
// output when the squared determinant of the 3x3 is below 1e-25.
bool InvertMatrix4x4_General3D(const float* in, float* out);

// out[i] = m3x3 * in[i] (no translation); nothing for count <= 0.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// The same over byte strides; the 3x4 form adds the translation.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count);
