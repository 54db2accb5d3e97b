#include "Runtime/Geometry/AABB.h"

const AABB AABB::zero(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));

namespace
{
// extent' = |R| * extent, center' = R * center + t.
void TransformByRotationScale(const AABB& box, const Matrix3x3f& r, const Vector3f& translation, AABB& result)
{
    const Vector3f c = r.MultiplyVector3(box.m_Center) + translation;
    Vector3f e;
    for (int i = 0; i < 3; ++i)
        e[i] = Abs(r.Get(i, 0) * box.m_Extent.x) + Abs(r.Get(i, 1) * box.m_Extent.y) + Abs(r.Get(i, 2) * box.m_Extent.z);
    result.m_Center = c;
    result.m_Extent = e;
}

MinMaxAABB TransformedCorners(const Vector3f corners[8], const Matrix4x4f& mat)
{
    MinMaxAABB result;
    for (int i = 0; i < 8; ++i)
        result.Encapsulate(mat.MultiplyPoint3(corners[i]));
    return result;
}
}

void AABB::Encapsulate(const Vector3f& p)
{
    MinMaxAABB box(*this);
    box.Encapsulate(p);
    *this = AABB(box);
}

bool AABB::IsInside(const Vector3f& p) const
{
    return MinMaxAABB(*this).IsInside(p);
}

void AABB::CalculateVertices(Vector3f v[8]) const
{
    const Vector3f& c = m_Center;
    const Vector3f& e = m_Extent;
    v[0] = Vector3f(c.x - e.x, c.y - e.y, c.z - e.z);
    v[1] = Vector3f(c.x + e.x, c.y - e.y, c.z - e.z);
    v[2] = Vector3f(c.x - e.x, c.y + e.y, c.z - e.z);
    v[3] = Vector3f(c.x + e.x, c.y + e.y, c.z - e.z);
    v[4] = Vector3f(c.x - e.x, c.y - e.y, c.z + e.z);
    v[5] = Vector3f(c.x + e.x, c.y - e.y, c.z + e.z);
    v[6] = Vector3f(c.x - e.x, c.y + e.y, c.z + e.z);
    v[7] = Vector3f(c.x + e.x, c.y + e.y, c.z + e.z);
}

void MinMaxAABB::CalculateVertices(Vector3f v[8]) const
{
    v[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    v[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    v[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    v[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    v[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    v[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    v[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    v[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

float CalculateSqrDistance(const Vector3f& p, const AABB& box)
{
    const Vector3f d = p - box.m_Center;
    float sqrDistance = 0.0F;
    for (int i = 0; i < 3; ++i)
    {
        const float e = box.m_Extent[i];
        if (d[i] < -e)
            sqrDistance += Sqr(d[i] + e);
        else if (d[i] > e)
            sqrDistance += Sqr(d[i] - e);
    }
    return sqrDistance;
}

void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    TransformByRotationScale(box, r, position, result);
}

void TransformAABB(const AABB& box, const Matrix4x4f& mat, AABB& result)
{
    TransformByRotationScale(box, Matrix3x3f(mat), mat.GetPosition(), result);
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& mat, AABB& result)
{
    Vector3f corners[8];
    box.CalculateVertices(corners);
    const MinMaxAABB transformed = TransformedCorners(corners, mat);
    result.m_Center = (transformed.m_Max + transformed.m_Min) * 0.5F;
    result.m_Extent = (transformed.m_Max - transformed.m_Min) * 0.5F;
}

void TransformAABBSlow(const MinMaxAABB& box, const Matrix4x4f& mat, MinMaxAABB& result)
{
    Vector3f corners[8];
    box.CalculateVertices(corners);
    result = TransformedCorners(corners, mat);
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    QuaternionToMatrix(Conjugate(rotation), r);
    AABB shifted(box.m_Center - position, box.m_Extent);
    TransformByRotationScale(shifted, r, Vector3f::zero, result);
}

bool IsContainedInAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    for (int i = 0; i < 3; ++i)
        if (!(innerMin[i] >= outerMin[i] && innerMax[i] <= outerMax[i]))
            return false;
    return true;
}
