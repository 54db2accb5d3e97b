#include "Runtime/Geometry/BoundingUtils.h"

#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>

namespace
{
const Vector3f kClipCubeCorners[8] = {
    Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
    Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1),
};

// The clip of ClipPolysByPlane with explicit capacities: output and new points
// beyond them are dropped, so no buffer is overrun whatever the input.
bool ClipPolygon(int vertexCount, const Vector3f* input, const Plane& plane, int outputCapacity, int* outputCount, Vector3f* output,
                 int newPointCapacity, int* newPointCount, Vector3f* newPoints)
{
    *outputCount = 0;
    if (vertexCount < 3)
        return false;

    int count = 0;
    auto emit = [&](const Vector3f& p) {
        if (count < outputCapacity)
            output[count++] = p;
    };
    auto emitNew = [&](const Vector3f& p) {
        emit(p);
        if (*newPointCount < newPointCapacity)
            newPoints[(*newPointCount)++] = p;
    };

    for (int k = 0; k < vertexCount; ++k)
    {
        const Vector3f& a = input[k];
        const Vector3f& b = input[(k + 1) % vertexCount];
        const bool aBehind = plane.GetDistanceToPoint(a) < 0.0F;
        const bool bBehind = plane.GetDistanceToPoint(b) < 0.0F;
        Vector3f crossing;
        if (!aBehind && !bBehind)
            emit(b);
        else if (!aBehind && bBehind)
        {
            if (IntersectSegmentPlane(a, b, plane, &crossing))
                emitNew(crossing);
        }
        else if (aBehind && !bBehind)
        {
            if (IntersectSegmentPlane(a, b, plane, &crossing))
                emitNew(crossing);
            emit(b);
        }
    }
    *outputCount = count;
    return count > 0;
}

bool ProjectPoint(const Matrix4x4f& m, const Vector3f& p, Vector3f& out)
{
    return m.PerspectiveMultiplyPoint3(p, out);
}

// Work buffers of the light hull: a frustum clipped by six planes keeps at most
// 6 faces + 5 caps, each far below these capacities.
enum { kMaxHullPolygons = 16, kMaxHullPolygonVertices = 64 };

struct HullPolygons
{
    int count;
    int vertexCounts[kMaxHullPolygons];
    Vector3f vertices[kMaxHullPolygons][kMaxHullPolygonVertices];
};
}

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f outPoints[8])
{
    for (int i = 0; i < 8; ++i)
        ProjectPoint(clipToWorld, kClipCubeCorners[i], outPoints[i]);
}

void GetFrustumPortion(const Vector3f points[8], float nearSplit, float farSplit, Vector3f outPoints[8])
{
    for (int i = 0; i < 4; ++i)
    {
        outPoints[i] = points[i + 4] * nearSplit + points[i] * (1.0F - nearSplit);
        outPoints[i + 4] = points[i + 4] * farSplit + points[i] * (1.0F - farSplit);
    }
}

bool ClipPolysByPlane(uint8_t vertexCount, const Vector3f* input, const Plane& plane, uint8_t* outputCount, Vector3f* output,
                      uint8_t* newPointCount, Vector3f* newPoints)
{
    int count = 0;
    int newCount = *newPointCount;
    const int outputCapacity = std::min(2 * (int)vertexCount, 255);
    const bool result = ClipPolygon(vertexCount, input, plane, outputCapacity, &count, output, 255, &newCount, newPoints);
    *outputCount = (uint8_t)count;
    *newPointCount = (uint8_t)newCount;
    return result;
}

void CalcHullBounds(const Vector3f* hullVertices, const uint8_t* hullPolygonVertexCounts, uint8_t hullPolygonCount,
                    const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& box)
{
    Vector3f clipped[255];
    Vector3f capPoints[255];
    const Vector3f* polygon = hullVertices;
    for (int i = 0; i < hullPolygonCount; ++i)
    {
        const int n = hullPolygonVertexCounts[i];
        int clippedCount = 0, capCount = 0;
        ClipPolygon(n, polygon, plane, std::min(2 * n, 255), &clippedCount, clipped, 255, &capCount, capPoints);
        for (int k = 0; k < clippedCount; ++k)
        {
            Vector3f projected;
            ProjectPoint(matrix, clipped[k], projected);
            box.Encapsulate(projected);
        }
        polygon += n;
    }
    box.m_Min.x = std::max(box.m_Min.x, -1.0F);
    box.m_Min.y = std::max(box.m_Min.y, -1.0F);
    box.m_Max.x = std::min(box.m_Max.x, 1.0F);
    box.m_Max.y = std::min(box.m_Max.y, 1.0F);
}

void CalculateFocusedLightHull(const Vector3f frustumPoints[8], const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
                               dynamic_array<Vector3f>& outPoints)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

    // Two alternating sets of polygons on the stack (about 12 KB each); no heap use.
    HullPolygons buffers[2];
    HullPolygons* current = &buffers[0];
    HullPolygons* next = &buffers[1];
    current->count = 6;
    for (int f = 0; f < 6; ++f)
    {
        current->vertexCounts[f] = 4;
        for (int k = 0; k < 4; ++k)
            current->vertices[f][k] = frustumPoints[kFaces[f][k]];
    }

    const Vector3f& mn = sceneBounds.m_Min;
    const Vector3f& mx = sceneBounds.m_Max;
    const Plane boxPlanes[6] = {
        Plane(0, 1, 0, -mn.y), Plane(0, -1, 0, mx.y), Plane(1, 0, 0, -mn.x),
        Plane(-1, 0, 0, mx.x), Plane(0, 0, 1, -mn.z), Plane(0, 0, -1, mx.z),
    };

    for (int p = 0; p < 6; ++p)
    {
        next->count = 0;
        Vector3f cap[kMaxHullPolygonVertices];
        int capCount = 0;
        for (int i = 0; i < current->count; ++i)
        {
            if (next->count >= kMaxHullPolygons)
                break;
            int outCount = 0;
            if (ClipPolygon(current->vertexCounts[i], current->vertices[i], boxPlanes[p], kMaxHullPolygonVertices, &outCount,
                            next->vertices[next->count], kMaxHullPolygonVertices, &capCount, cap))
                next->vertexCounts[next->count++] = outCount;
        }
        if (p < 5 && capCount > 0 && next->count < kMaxHullPolygons)
        {
            for (int k = 0; k < capCount; ++k)
                next->vertices[next->count][k] = cap[k];
            next->vertexCounts[next->count++] = capCount;
        }
        HullPolygons* swap = current;
        current = next;
        next = swap;
    }

    if (current->count == 0)
        return;

    int vertexCount = 0;
    for (int i = 0; i < current->count; ++i)
        vertexCount += current->vertexCounts[i];
    outPoints.reserve(outPoints.size() + 2 * (size_t)vertexCount);

    const Vector3f sweep = -lightDirection;
    for (int i = 0; i < current->count; ++i)
    {
        for (int k = 0; k < current->vertexCounts[i]; ++k)
        {
            const Vector3f& v = current->vertices[i][k];
            outPoints.push_back(v);

            // Slab test of the ray v + t * sweep, t >= 0, against the scene box.
            float tNear = 0.0F, tFar = 1e30F;
            bool hits = true;
            for (int axis = 0; axis < 3 && hits; ++axis)
            {
                if (Abs(sweep[axis]) <= 1e-10F)
                {
                    hits = v[axis] >= mn[axis] && v[axis] <= mx[axis];
                    continue;
                }
                float t1 = (mn[axis] - v[axis]) / sweep[axis];
                float t2 = (mx[axis] - v[axis]) / sweep[axis];
                if (t1 > t2)
                    std::swap(t1, t2);
                tNear = std::max(tNear, t1);
                tFar = std::min(tFar, t2);
                hits = tNear <= tFar;
            }
            if (hits && tFar >= 0.0F)
                outPoints.push_back(v + sweep * tFar);
        }
    }
}

void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    Matrix4x4f m;
    float sqr[4];
    for (int i = 0; i < 4; ++i)
        sqr[i] = SqrMagnitude(points[i]);

    // Rows i of each determinant; the determinant is transpose-invariant, so the
    // rows may as well be stored as columns.
    auto det = [&](auto row) {
        for (int i = 0; i < 4; ++i)
        {
            const Vector4f r = row(i);
            m.SetColumn(i, r);
        }
        return (double)m.GetDeterminant();
    };
    const double d0 = det([&](int i) { return Vector4f(points[i].x, points[i].y, points[i].z, 1.0F); });
    const double dx = det([&](int i) { return Vector4f(sqr[i], points[i].y, points[i].z, 1.0F); });
    const double dy = det([&](int i) { return Vector4f(points[i].x, sqr[i], points[i].z, 1.0F); });
    const double dz = det([&](int i) { return Vector4f(points[i].x, points[i].y, sqr[i], 1.0F); });
    const double c = det([&](int i) { return Vector4f(sqr[i], points[i].x, points[i].y, points[i].z); });

    outCenter = Vector3f((float)(dx * 0.5 / d0), (float)(dy * 0.5 / d0), (float)(dz * 0.5 / d0));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - (float)(c / d0));
}

void CalculateBoundingSphereFromFrustumPoints(const Vector3f points[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f q[4] = {points[0], points[3], points[5], points[7]};

    Vector3f center = (q[2] + q[3]) * 0.5F;
    float sqrRadius = SqrMagnitude(q[2] - center);
    if (SqrMagnitude(q[0] - center) <= sqrRadius && SqrMagnitude(q[1] - center) <= sqrRadius)
    {
        outCenter = center;
        outRadius = std::sqrt(sqrRadius);
        return;
    }

    center = (q[0] + q[1]) * 0.5F;
    sqrRadius = SqrMagnitude(q[0] - center);
    if (SqrMagnitude(q[2] - center) <= sqrRadius && SqrMagnitude(q[3] - center) <= sqrRadius)
    {
        outCenter = center;
        outRadius = std::sqrt(sqrRadius);
        return;
    }

    CalculateSphereFrom4Points(q, outCenter, outRadius);
}

void CalculateSpotLightBounds(float range, float cotanHalfAngle, const Matrix4x4f& lightToWorld, SpotLightBounds& outBounds)
{
    const float r = range / cotanHalfAngle;
    outBounds.points[0] = lightToWorld.GetPosition();
    outBounds.points[1] = lightToWorld.MultiplyPoint3(Vector3f(-r, -r, range));
    outBounds.points[2] = lightToWorld.MultiplyPoint3(Vector3f(r, -r, range));
    outBounds.points[3] = lightToWorld.MultiplyPoint3(Vector3f(r, r, range));
    outBounds.points[4] = lightToWorld.MultiplyPoint3(Vector3f(-r, r, range));
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Magnitude(Cross(b - a, c - a)) * 0.5F;
}
