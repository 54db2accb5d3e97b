#pragma once
// Ray, segment, box, sphere and frustum tests shared by culling, lights, physics
// queries and picking. Pure functions on caller-owned values, any thread; they
// report only through their results.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// Either winding hits; t (distance in units of the ray direction) is written only on a hit.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// The overlap of two intersecting boxes; false with outBox untouched otherwise.
bool IntersectionAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* outBox);

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// A box in the local space of matrix (whose scale transformType describes) against a
// world-space sphere. Conservative (may report a hit) for skewed matrices.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& matrix, TransformType transformType, const Sphere& worldSphere);

// Tests the planes whose bits are set in planeMask; false when the box is fully
// behind any of them.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes, uint32_t planeMask);
// The same over the first planeCount planes (none: true).
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount);
bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6]);

// Transposes planes in groups of four (a, b, c, d vectors; the last group repeats
// the last plane). out must hold the returned count of vectors: planeCount rounded
// up to a multiple of 4.
int PrepareOptimizedPlanes(const Plane* planes, int planeCount, Vector4f* out);
bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const Vector4f* optimizedPlanes, int roundedPlaneCount);
// sphere: centre x, y, z and radius.
bool IntersectSpherePlaneBoundsOptimized(const Vector4f& sphere, const Vector4f* optimizedPlanes, int roundedPlaneCount);

// How far the point lies outside: of the planes it is behind, the distance to the
// nearest one (positive); 0 when it is in front of all of them.
float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int planeCount);

// t is written unless the ray is parallel; true only when the plane is ahead (t > 0).
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t);
// The crossing point of segment a-b with the plane; false when parallel or outside the segment.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* result);
