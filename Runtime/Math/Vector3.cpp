#include "Runtime/Math/Vector3.h"

#include <limits>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

const float Vector2f::epsilon = 0.00001F;
const float Vector2f::infinity = std::numeric_limits<float>::infinity();
const Vector2f Vector2f::zero(0.0F, 0.0F);
const Vector2f Vector2f::one(1.0F, 1.0F);

const float Vector3f::epsilon = 0.00001F;
const float Vector3f::infinity = std::numeric_limits<float>::infinity();
const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::infinity());
const Vector3f Vector3f::zero(0.0F, 0.0F, 0.0F);
const Vector3f Vector3f::one(1.0F, 1.0F, 1.0F);
const Vector3f Vector3f::xAxis(1.0F, 0.0F, 0.0F);
const Vector3f Vector3f::yAxis(0.0F, 1.0F, 0.0F);
const Vector3f Vector3f::zAxis(0.0F, 0.0F, 1.0F);

const Vector4f Vector4f::zero(0.0F, 0.0F, 0.0F, 0.0F);
const Vector4f Vector4f::one(1.0F, 1.0F, 1.0F, 1.0F);

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    if (Abs(n.z) > 0.70710677F)
    {
        const float k = 1.0F / Sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0F, -n.z * k, n.y * k);
    }
    const float k = 1.0F / Sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0F);
}

Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float la = Magnitude(a);
    const float lb = Magnitude(b);
    if (la < 0.00001F || lb < 0.00001F)
        return a * (1.0F - t) + b * t;
    const float cosine = Dot(a, b) / (la * lb);
    if (cosine > 0.99999F)
        return a * (1.0F - t) + b * t;

    const Vector3f u = a / la;
    Matrix3x3f rotation;
    if (cosine < -0.99999F)
        rotation.SetAxisAngle(OrthoNormalVectorFast(u), t * 3.1415927F);
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), std::acos(cosine) * t);
    return rotation.MultiplyVector3(u) * ((1.0F - t) * la + t * lb);
}

Vector3f NormalizeRobust(const Vector3f& v, float& normalizeFactor, float& maxComponent)
{
    Vector3f a = v;
    for (int i = 0; i < 3; ++i)
        if (a[i] >= -0.00001F && a[i] <= 0.00001F)
            a[i] = 0.0F;

    int maxIndex = 0;
    if (Abs(a.y) > Abs(a.x))
        maxIndex = 1;
    if (Abs(a.z) > Abs(a[maxIndex]))
        maxIndex = 2;

    // m is the magnitude; the signs stay with the components.
    const float m = Abs(a[maxIndex]);
    if (m == 0.0F)
    {
        normalizeFactor = 0.0F;
        maxComponent = 1.0F;
        return Vector3f(0.0F, 1.0F, 0.0F);
    }

    const int i1 = (maxIndex + 1) % 3;
    const int i2 = (maxIndex + 2) % 3;
    const float p = a[i1] / m;
    const float q = a[i2] / m;
    const float sum = p * p + q * q + 1.0F;
    const float f = (float)(1.0 / std::sqrt((double)sum));
    normalizeFactor = f;
    maxComponent = m;

    Vector3f result;
    result[maxIndex] = a[maxIndex] < 0.0F ? -f : f;
    result[i1] = p * f;
    result[i2] = q * f;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    float normalizeFactor, maxComponent;
    Vector3f result = NormalizeRobust(v, normalizeFactor, maxComponent);
    invLength = normalizeFactor / maxComponent;
    return result;
}
