#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <limits>

#include <emmintrin.h>

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f pv = Cross(ray.m_Direction, e2);
    const float det = Dot(e1, pv);
    if (Abs(det) < 0.000001F)
        return false;
    const float invDet = 1.0F / det;
    const Vector3f s = ray.m_Origin - a;
    const float u = Dot(s, pv) * invDet;
    if (u < 0.0F || u > 1.0F)
        return false;
    const Vector3f qv = Cross(s, e1);
    const float v = Dot(ray.m_Direction, qv) * invDet;
    if (v < 0.0F || u + v > 1.0F)
        return false;
    const float hit = Dot(e2, qv) * invDet;
    if (hit < 0.0F)
        return false;
    if (t != nullptr)
        *t = hit;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return IntersectRayTriangle(ray, a, b, c, nullptr);
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f e = a.m_Extent + b.m_Extent;
    return d.x < e.x && d.y < e.y && d.z < e.z;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f e = a.m_Extent + b.m_Extent;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.m_Min[i] > b.m_Max[i] || b.m_Min[i] > a.m_Max[i])
            return false;
    return true;
}

bool IntersectionAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* outBox)
{
    if (!IntersectAABBAABB(a, b))
        return false;
    outBox->m_Min = Max(a.m_Min, b.m_Min);
    outBox->m_Max = Min(a.m_Max, b.m_Max);
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return CalculateSqrDistance(sphere.m_Center, box) < sphere.m_Radius * sphere.m_Radius;
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& matrix, TransformType transformType, const Sphere& worldSphere)
{
    const float radius = worldSphere.m_Radius;
    if ((transformType & kNonUniformScaleTransform) != 0)
    {
        const Vector3f v = worldSphere.m_Center - matrix.MultiplyPoint3(localBox.m_Center);
        if (SqrMagnitude(v) < radius * radius)
            return true;

        Vector3f axes[3], columns[3];
        float lengths[3];
        for (int i = 0; i < 3; ++i)
        {
            columns[i] = Vector3f(matrix.Get(0, i), matrix.Get(1, i), matrix.Get(2, i));
            lengths[i] = Magnitude(columns[i]);
            axes[i] = lengths[i] > 0.0F ? columns[i] / lengths[i] : columns[i];
        }

        float skew = 0.0F;
        for (int i = 0; i < 3; ++i)
            skew = std::max(skew, Abs(Dot(axes[i], axes[(i + 1) % 3])));

        float halfSize[3];
        const bool skewed = skew > 0.0001F;
        if (skewed)
        {
            // The face normals of the skewed box are the columns of the inverse
            // transpose of its axis basis.
            Matrix4x4f basis, inverse;
            basis.SetBasis(axes[0], axes[1], axes[2]);
            InvertMatrix4x4_General3D(basis.GetPtr(), inverse.GetPtr());
            inverse.Transpose();
            for (int i = 0; i < 3; ++i)
            {
                Vector3f n(inverse.Get(0, i), inverse.Get(1, i), inverse.Get(2, i));
                const float len = Magnitude(n);
                axes[i] = len > 0.00001F ? n / len : Vector3f::zero;
                halfSize[i] = Abs(localBox.m_Extent[i] * Dot(columns[i], axes[i]));
            }
        }
        else
        {
            for (int i = 0; i < 3; ++i)
                halfSize[i] = Abs(localBox.m_Extent[i] * lengths[i]);
        }

        float d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = std::max(0.0F, Abs(Dot(v, axes[i])) - halfSize[i]);

        if (skewed)
            return std::max(d[0], std::max(d[1], d[2])) < radius;
        return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < radius * radius;
    }

    const float s = transformType != kNoScaleTransform ? 1.0F / Magnitude(matrix.GetAxisX()) : 1.0F;
    const Vector3f w = worldSphere.m_Center - matrix.GetPosition();
    const Vector3f localCenter = Vector3f(Dot(matrix.GetAxisX(), w), Dot(matrix.GetAxisY(), w), Dot(matrix.GetAxisZ(), w)) * (s * s);
    const float localRadius = radius * s;
    return CalculateSqrDistance(localCenter, localBox) < localRadius * localRadius;
}

namespace
{
inline bool IsBoxBehindPlane(const AABB& box, const Plane& p)
{
    const float d = p.GetDistanceToPoint(box.m_Center);
    const float r = Abs(p.normal.x) * box.m_Extent.x + Abs(p.normal.y) * box.m_Extent.y + Abs(p.normal.z) * box.m_Extent.z;
    return d + r < 0.0F;
}
}

bool IntersectAABBFrustum(const AABB& box, const Plane* planes, uint32_t planeMask)
{
    for (int i = 0; planeMask != 0; ++i, planeMask >>= 1)
        if ((planeMask & 1U) != 0 && IsBoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount)
{
    for (int i = 0; i < planeCount; ++i)
        if (IsBoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

int PrepareOptimizedPlanes(const Plane* planes, int planeCount, Vector4f* out)
{
    if (planeCount <= 0)
        return 0;
    const int rounded = (planeCount + 3) & ~3;
    for (int group = 0; group < rounded; group += 4)
    {
        Vector4f* v = out + group;
        for (int lane = 0; lane < 4; ++lane)
        {
            const Plane& p = planes[std::min(group + lane, planeCount - 1)];
            v[0][lane] = p.normal.x;
            v[1][lane] = p.normal.y;
            v[2][lane] = p.normal.z;
            v[3][lane] = p.distance;
        }
    }
    return rounded;
}

bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const Vector4f* planes, int roundedPlaneCount)
{
    const __m128 cx = _mm_set1_ps(box.m_Center.x), cy = _mm_set1_ps(box.m_Center.y), cz = _mm_set1_ps(box.m_Center.z);
    const __m128 ex = _mm_set1_ps(box.m_Extent.x), ey = _mm_set1_ps(box.m_Extent.y), ez = _mm_set1_ps(box.m_Extent.z);
    const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    for (int group = 0; group < roundedPlaneCount; group += 4)
    {
        const __m128 a = _mm_loadu_ps(planes[group].GetPtr());
        const __m128 b = _mm_loadu_ps(planes[group + 1].GetPtr());
        const __m128 c = _mm_loadu_ps(planes[group + 2].GetPtr());
        const __m128 d = _mm_loadu_ps(planes[group + 3].GetPtr());
        const __m128 distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, cx), _mm_mul_ps(b, cy)), _mm_add_ps(_mm_mul_ps(c, cz), d));
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_and_ps(a, signMask), ex), _mm_mul_ps(_mm_and_ps(b, signMask), ey)),
                                        _mm_mul_ps(_mm_and_ps(c, signMask), ez));
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(distance, reach), _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBoundsOptimized(const Vector4f& sphere, const Vector4f* planes, int roundedPlaneCount)
{
    const __m128 cx = _mm_set1_ps(sphere.x), cy = _mm_set1_ps(sphere.y), cz = _mm_set1_ps(sphere.z);
    const __m128 negRadius = _mm_set1_ps(-sphere.w);
    for (int group = 0; group < roundedPlaneCount; group += 4)
    {
        const __m128 a = _mm_loadu_ps(planes[group].GetPtr());
        const __m128 b = _mm_loadu_ps(planes[group + 1].GetPtr());
        const __m128 c = _mm_loadu_ps(planes[group + 2].GetPtr());
        const __m128 d = _mm_loadu_ps(planes[group + 3].GetPtr());
        const __m128 distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, cx), _mm_mul_ps(b, cy)), _mm_add_ps(_mm_mul_ps(c, cz), d));
        if (_mm_movemask_ps(_mm_cmplt_ps(distance, negRadius)) != 0)
            return false;
    }
    return true;
}

float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int planeCount)
{
    const Vector3f p(point.x, point.y, point.z);
    float nearestBehind = -std::numeric_limits<float>::infinity();
    bool behindAny = false;
    for (int i = 0; i < planeCount; ++i)
    {
        const float d = planes[i].GetDistanceToPoint(p);
        if (d < 0.0F && d > nearestBehind)
        {
            nearestBehind = d;
            behindAny = true;
        }
    }
    return behindAny ? -nearestBehind : 0.0F;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t)
{
    const float denominator = Dot(ray.m_Direction, plane.normal);
    if (Abs(denominator) <= 0.000001F)
        return false;
    *t = (-Dot(plane.normal, ray.m_Origin) - plane.distance) / denominator;
    return *t > 0.0F;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* result)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(ab, plane.normal);
    if (Abs(denominator) <= 0.000001F)
        return false;
    const float t = (-Dot(plane.normal, a) - plane.distance) / denominator;
    if (t < 0.0F || t > 1.0F)
        return false;
    *result = a + ab * t;
    return true;
}
