#include "Runtime/Math/Matrix3x3.h"

#include "Runtime/Math/Matrix4x4.h"

const Matrix3x3f Matrix3x3f::identity(1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 1.0F);
const Matrix3x3f Matrix3x3f::zero(0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F);

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = (i % 4 == 0) ? 1.0F : 0.0F;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0F;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetColumn(0, x);
    SetColumn(1, y);
    SetColumn(2, z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    GetRotMatrixNormVec(m_Data, axis.GetPtr(), angle);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float m[3][3];
    fromToRotation(from.GetPtr(), to.GetPtr(), m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = m[r][c];
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& b)
{
    Matrix3x3f a = *this;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(float s)
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] *= s;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = Get(0, 1); Get(0, 1) = Get(1, 0); Get(1, 0) = t;
    t = Get(0, 2); Get(0, 2) = Get(2, 0); Get(2, 0) = t;
    t = Get(1, 2); Get(1, 2) = Get(2, 1); Get(2, 1) = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f wide(*this);
    bool success = InvertMatrix4x4_Full(wide.GetPtr(), wide.GetPtr());
    *this = Matrix3x3f(wide);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}

void GetRotMatrixNormVec(float* out, const float* axis, float angle)
{
    const float x = axis[0], y = axis[1], z = axis[2];
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0F - c;
    // Column-major: index = column * 3 + row.
    out[0] = c + t * x * x;      // m00
    out[1] = t * x * y + s * z;  // m10
    out[2] = t * x * z - s * y;  // m20
    out[3] = t * x * y - s * z;  // m01
    out[4] = c + t * y * y;      // m11
    out[5] = t * y * z + s * x;  // m21
    out[6] = t * x * z + s * y;  // m02
    out[7] = t * y * z - s * x;  // m12
    out[8] = c + t * z * z;      // m22
}

void fromToRotation(const float from[3], const float to[3], float out[3][3])
{
    const Vector3f f(from), t(to);
    const float e = Dot(f, t);
    if ((double)e > 0.999999)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r][c] = r == c ? 1.0F : 0.0F;
        return;
    }
    if ((double)e < -0.999999)
    {
        // Opposite vectors: a half turn about an axis perpendicular to from.
        Vector3f left(0.0F, f.z, -f.y);
        if ((double)(left.y * left.y + left.z * left.z) < 0.000001)
            left = Vector3f(-f.z, 0.0F, f.x);
        left = Normalize(left);
        const Vector3f up = Cross(left, f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r][c] = up[r] * up[c] - f[r] * f[c] - left[r] * left[c];
        return;
    }
    const Vector3f v = Cross(f, t);
    const float h = (1.0F - e) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    out[0][0] = e + hvx * v.x;
    out[0][1] = hvxy - v.z;
    out[0][2] = hvxz + v.y;
    out[1][0] = hvxy + v.z;
    out[1][1] = e + h * v.y * v.y;
    out[1][2] = hvyz - v.x;
    out[2][0] = hvxz - v.y;
    out[2][1] = hvyz + v.x;
    out[2][2] = e + hvz * v.z;
}

void EulerToMatrix(const Vector3f& v, Matrix3x3f& matrix)
{
    const float cx = std::cos(v.x), sx = std::sin(v.x);
    const float cy = std::cos(v.y), sy = std::sin(v.y);
    const float cz = std::cos(v.z), sz = std::sin(v.z);
    matrix.Get(0, 0) = cy * cz + sx * sy * sz;
    matrix.Get(1, 0) = cx * sz;
    matrix.Get(2, 0) = sx * cy * sz - sy * cz;
    matrix.Get(0, 1) = sy * sx * cz - cy * sz;
    matrix.Get(1, 1) = cx * cz;
    matrix.Get(2, 1) = sx * cy * cz + sy * sz;
    matrix.Get(0, 2) = cx * sy;
    matrix.Get(1, 2) = -sx;
    matrix.Get(2, 2) = cx * cy;
}

bool LookRotationToMatrix(const Vector3f& viewVec, const Vector3f& upVec, Matrix3x3f* out)
{
    const float len = Magnitude(viewVec);
    if (len < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    const Vector3f z = viewVec / len;
    Vector3f x = Cross(upVec, z);
    const float xLen = Magnitude(x);
    if (xLen < 0.00001F)
    {
        out->SetIdentity();
        return false;
    }
    x /= xLen;
    const Vector3f y = Cross(z, x);
    if (Abs(SqrMagnitude(y) - 1.0F) > 0.000001F)
        return false;
    out->SetBasis(x, y, z);
    return true;
}

bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float epsilon)
{
    for (int i = 0; i < 9; ++i)
        if (!(Abs(a[i] - b[i]) <= epsilon))
            return false;
    return true;
}
