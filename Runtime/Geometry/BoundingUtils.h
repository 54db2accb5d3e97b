#pragma once
// Frustum corners and slices, polygon clipping, light hulls for shadow focusing,
// bounding spheres and spot-light bounds. Pure functions on caller-owned values,
// any thread; only CalculateFocusedLightHull grows its output array.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"

// The apex, then the far square's corners (-r,-r), (r,-r), (r,r), (-r,r) in light space.
struct SpotLightBounds
{
    Vector3f points[5];
};

// Images of the clip-cube corners: near face (-1,-1,-1), (1,-1,-1), (1,1,-1),
// (-1,1,-1), then the far face in the same order. Pass the inverse view-projection
// for world-space corners. A corner whose w is about 0 becomes the origin.
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f outPoints[8]);
// The slice between the fractions nearSplit and farSplit of the near-to-far edges.
void GetFrustumPortion(const Vector3f points[8], float nearSplit, float farSplit, Vector3f outPoints[8]);

// Keeps the part of a convex polygon in front of the plane. output needs room for
// min(2 * vertexCount, 255) vertices; the points made on the plane are also
// appended to newPoints (newPointCount is advanced and never passes 255, so the
// buffer needs room for 255 points in all). False when nothing is left.
bool ClipPolysByPlane(uint8_t vertexCount, const Vector3f* input, const Plane& plane, uint8_t* outputCount, Vector3f* output,
                      uint8_t* newPointCount, Vector3f* newPoints);

// Clips each hull polygon by the plane, projects the surviving vertices by matrix
// (with the divide by w) and grows box by them (box is not reset); x and y are then
// limited to [-1, 1].
void CalcHullBounds(const Vector3f* hullVertices, const uint8_t* hullPolygonVertexCounts, uint8_t hullPolygonCount,
                    const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& box);

// Appends the points whose convex hull is the part of the scene that can cast a
// shadow into the frustum: the frustum clipped by the scene box, and each of its
// vertices swept against the light direction to the box's far side. Appends
// nothing when the frustum misses the box.
void CalculateFocusedLightHull(const Vector3f frustumPoints[8], const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
                               dynamic_array<Vector3f>& outPoints);

// A sphere around the frustum (uses the corners 0, 3, 5 and 7).
void CalculateBoundingSphereFromFrustumPoints(const Vector3f points[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; coplanar points give non-finite results.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

// range along +z of light space; cotanHalfAngle = 1 / tan(half the spot angle).
void CalculateSpotLightBounds(float range, float cotanHalfAngle, const Matrix4x4f& lightToWorld, SpotLightBounds& outBounds);

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
