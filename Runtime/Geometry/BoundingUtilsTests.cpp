#include "Runtime/Geometry/BoundingUtils.h"

#include <gtest/gtest.h>

#include "Runtime/Geometry/Intersection.h"

TEST(BoundingUtils, GetFrustumPoints_OfIdentity_AreTheCubeCornersInOrder)
{
    Vector3f points[8];
    GetFrustumPoints(Matrix4x4f::identity, points);
    const Vector3f expected[8] = {Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
                                  Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points[i], expected[i]) << i;

    Matrix4x4f flat;
    flat.SetZero();  // w = 0 everywhere
    GetFrustumPoints(flat, points);
    EXPECT_EQ(points[3], Vector3f::zero);
}

TEST(BoundingUtils, GetFrustumPoints_OfInverseProjection_AndPortion)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0F, 1.0F, 1.0F, 11.0F);
    Matrix4x4f inverse = projection;
    ASSERT_TRUE(inverse.Invert_Full());
    Vector3f points[8];
    GetFrustumPoints(inverse, points);
    EXPECT_TRUE(CompareApproximately(points[0], Vector3f(-1, -1, -1), 1e-4F));
    EXPECT_TRUE(CompareApproximately(points[6], Vector3f(11, 11, -11), 1e-3F));

    Vector3f slice[8];
    GetFrustumPortion(points, 0.5F, 1.0F, slice);
    EXPECT_TRUE(CompareApproximately(slice[0], Vector3f(-6, -6, -6), 1e-3F));
    EXPECT_TRUE(CompareApproximately(slice[6], points[6], 1e-5F));
}

TEST(BoundingUtils, ClipPolysByPlane_TriangleCases)
{
    const Plane plane(0, 1, 0, 0);  // keeps y >= 0
    Vector3f out[6], newPoints[8];
    uint8_t outCount = 99, newCount = 0;

    const Vector3f behind[3] = {Vector3f(0, -1, 0), Vector3f(1, -1, 0), Vector3f(0, -2, 0)};
    EXPECT_FALSE(ClipPolysByPlane(3, behind, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(outCount, 0);
    EXPECT_EQ(newCount, 0);

    const Vector3f oneBehind[3] = {Vector3f(0, 1, 0), Vector3f(2, 1, 0), Vector3f(1, -1, 0)};
    EXPECT_TRUE(ClipPolysByPlane(3, oneBehind, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(outCount, 4);
    ASSERT_EQ(newCount, 2);
    EXPECT_TRUE(CompareApproximately(newPoints[0], Vector3f(1.5F, 0, 0), 1e-6F));
    EXPECT_TRUE(CompareApproximately(newPoints[1], Vector3f(0.5F, 0, 0), 1e-6F));

    // The new-point counter keeps counting across calls.
    EXPECT_TRUE(ClipPolysByPlane(3, oneBehind, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(newCount, 4);

    const Vector3f degenerate[2] = {Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    outCount = 7;
    EXPECT_FALSE(ClipPolysByPlane(2, degenerate, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(outCount, 0);
}

TEST(BoundingUtils, ClipPolysByPlane_FullByteCounters_DoNotOverrun)
{
    // A 255-gon whose every second vertex is behind the plane makes 254 new points,
    // the second call hits the 255 cap of the byte counter instead of wrapping.
    Vector3f polygon[255];
    for (int i = 0; i < 255; ++i)
        polygon[i] = Vector3f((float)i, (i % 2 == 0) ? 1.0F : -1.0F, 0.0F);
    static Vector3f out[255], newPoints[255];
    uint8_t outCount = 0, newCount = 0;
    const Plane plane(0, 1, 0, 0);
    EXPECT_TRUE(ClipPolysByPlane(255, polygon, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(outCount, 255);
    EXPECT_EQ(newCount, 254);
    EXPECT_TRUE(ClipPolysByPlane(255, polygon, plane, &outCount, out, &newCount, newPoints));
    EXPECT_EQ(newCount, 255);
}

TEST(BoundingUtils, CalcHullBounds_ClipsProjectsAndClampsXY)
{
    // One quad straddling z = 0, clipped to z >= 0, projected by the identity.
    const Vector3f quad[4] = {Vector3f(-3, -0.5F, -1), Vector3f(0.5F, -0.5F, -1), Vector3f(0.5F, 0.5F, 1), Vector3f(-3, 0.5F, 1)};
    const uint8_t counts[1] = {4};
    MinMaxAABB box;
    CalcHullBounds(quad, counts, 1, Plane(0, 0, 1, 0), Matrix4x4f::identity, box);
    EXPECT_EQ(box.m_Min.x, -1.0F);  // clamped from -3
    EXPECT_FLOAT_EQ(box.m_Max.x, 0.5F);
    EXPECT_FLOAT_EQ(box.m_Min.y, 0.0F);
    EXPECT_FLOAT_EQ(box.m_Min.z, 0.0F);
    EXPECT_FLOAT_EQ(box.m_Max.z, 1.0F);

    // The box grows from what it was.
    MinMaxAABB grown(Vector3f(0, 0, -5), Vector3f(0, 0, -5));
    CalcHullBounds(quad, counts, 1, Plane(0, 0, 1, 0), Matrix4x4f::identity, grown);
    EXPECT_EQ(grown.m_Min.z, -5.0F);
}

TEST(BoundingUtils, CalculateFocusedLightHull_FrustumInsideScene_SweepsToTheFarSide)
{
    Vector3f frustum[8];
    GetFrustumPoints(Matrix4x4f::identity, frustum);  // the cube [-1, 1]^3
    const MinMaxAABB scene(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    dynamic_array<Vector3f> points(kMemTempAlloc);
    points.push_back(Vector3f(99, 99, 99));  // appended to, not replaced
    CalculateFocusedLightHull(frustum, Vector3f(0, -1, 0), scene, points);

    ASSERT_GT(points.size(), 1u);
    EXPECT_EQ(points[0], Vector3f(99, 99, 99));
    // Every point is a clipped frustum vertex or its sweep toward the light (+y) to y = 10.
    MinMaxAABB bounds;
    for (size_t i = 1; i < points.size(); ++i)
    {
        bounds.Encapsulate(points[i]);
        EXPECT_TRUE(points[i].y == 10.0F || Abs(points[i].y) <= 1.0F + 1e-5F) << points[i].y;
    }
    EXPECT_TRUE(CompareApproximately(bounds.m_Min, Vector3f(-1, -1, -1), 1e-5F));
    EXPECT_TRUE(CompareApproximately(bounds.m_Max, Vector3f(1, 10, 1), 1e-5F));
}

TEST(BoundingUtils, CalculateFocusedLightHull_PartlyOutsideAndMissing)
{
    Vector3f frustum[8];
    GetFrustumPoints(Matrix4x4f::identity, frustum);
    // The scene box cuts the cube at x = 0.
    const MinMaxAABB half(Vector3f(0, -5, -5), Vector3f(5, 5, 5));
    dynamic_array<Vector3f> points(kMemTempAlloc);
    CalculateFocusedLightHull(frustum, Normalize(Vector3f(1, 0, 1)), half, points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
        EXPECT_TRUE(half.IsInside(p) || CompareApproximately(MinMaxAABB(half).m_Min.x, p.x, 1e-4F)) << p.x << " " << p.y << " " << p.z;

    const MinMaxAABB far(Vector3f(5, 5, 5), Vector3f(6, 6, 6));
    dynamic_array<Vector3f> none(kMemTempAlloc);
    CalculateFocusedLightHull(frustum, Vector3f(0, -1, 0), far, none);
    EXPECT_TRUE(none.empty());
}

TEST(BoundingUtils, SphereFrom4Points_AndFrustumSphere)
{
    const Vector3f c(1, 2, 3);
    const Vector3f onSphere[4] = {c + Vector3f(2, 0, 0), c + Vector3f(0, 2, 0), c + Vector3f(0, 0, 2), c + Vector3f(-2, 0, 0)};
    Vector3f center;
    float radius = 0.0F;
    CalculateSphereFrom4Points(onSphere, center, radius);
    EXPECT_TRUE(CompareApproximately(center, c, 1e-4F));
    EXPECT_NEAR(radius, 2.0F, 1e-4F);

    // A cube frustum: no diameter candidate holds all four corners, so the
    // circumsphere of corners 0, 3, 5, 7 is used.
    Vector3f cube[8];
    GetFrustumPoints(Matrix4x4f::identity, cube);
    CalculateBoundingSphereFromFrustumPoints(cube, center, radius);
    EXPECT_TRUE(CompareApproximately(center, Vector3f::zero, 1e-4F));
    EXPECT_NEAR(radius, std::sqrt(3.0F), 1e-4F);

    // A long thin frustum: the far-face diagonal 5-7 holds the near points.
    Vector3f thin[8];
    for (int i = 0; i < 4; ++i)
    {
        thin[i] = cube[i] * 0.01F;
        thin[i + 4] = Vector3f(cube[i + 4].x * 10, cube[i + 4].y * 10, 1);
    }
    CalculateBoundingSphereFromFrustumPoints(thin, center, radius);
    EXPECT_TRUE(CompareApproximately(center, (thin[5] + thin[7]) * 0.5F, 1e-5F));
    EXPECT_NEAR(radius, Magnitude(thin[5] - thin[7]) * 0.5F, 1e-4F);
}

TEST(BoundingUtils, SpotLightBounds_UnderIdentity)
{
    SpotLightBounds bounds;
    CalculateSpotLightBounds(10.0F, 1.0F, Matrix4x4f::identity, bounds);
    EXPECT_EQ(bounds.points[0], Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.points[1], Vector3f(-10, -10, 10));
    EXPECT_EQ(bounds.points[2], Vector3f(10, -10, 10));
    EXPECT_EQ(bounds.points[3], Vector3f(10, 10, 10));
    EXPECT_EQ(bounds.points[4], Vector3f(-10, 10, 10));
}

TEST(BoundingUtils, TriangleArea3D_RightTriangle)
{
    EXPECT_FLOAT_EQ(TriangleArea3D(Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(0, 4, 0)), 6.0F);
    EXPECT_EQ(TriangleArea3D(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)), 0.0F);
}
