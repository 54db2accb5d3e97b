#pragma once
// A 3x3 float matrix, column-major: element (row, column) is at column * 3 + row;
// the columns are the images of the x, y and z axes.

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    // Arguments in row order (m00 is row 0, column 0).
    constexpr Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m_Data{m00, m10, m20, m01, m11, m21, m02, m12, m22} {}
    // The upper-left 3x3 of m.
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int c) const { return Vector3f(m_Data[c * 3], m_Data[c * 3 + 1], m_Data[c * 3 + 2]); }
    void SetColumn(int c, const Vector3f& v) { m_Data[c * 3] = v.x; m_Data[c * 3 + 1] = v.y; m_Data[c * 3 + 2] = v.z; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // x, y, z become columns 0, 1, 2.
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix3x3f& SetScale(const Vector3f& s);
    // Rotation by angle radians about axis; the axis is used as given (unit length expected).
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation that turns unit vector from into unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& operator*=(const Matrix3x3f& b);
    Matrix3x3f& operator*=(float s);
    Matrix3x3f& Transpose();
    // False for a singular matrix, which then becomes all zeros.
    bool Invert();
    // Invert, then transpose (also after a failure).
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return Vector3f(Dot(GetColumn(0), v), Dot(GetColumn(1), v), Dot(GetColumn(2), v));
    }

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;
};

inline Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b) { Matrix3x3f r = a; r *= b; return r; }
inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

// Rotation matrix for Euler angles in radians, always in order Z, then X, then Y.
void EulerToMatrix(const Vector3f& v, Matrix3x3f& matrix);
// Columns right, up, forward. False with identity for a short view vector or an up
// vector parallel to it; false with out untouched when the basis is not orthonormal.
bool LookRotationToMatrix(const Vector3f& viewVec, const Vector3f& upVec, Matrix3x3f* out);
// Rotation about a unit axis written as nine column-major floats.
void GetRotMatrixNormVec(float* out, const float* axis, float angle);
// out[row][column] for unit vectors from and to.
void fromToRotation(const float from[3], const float to[3], float out[3][3]);
bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float epsilon = 0.00001F);
