#include "Runtime/Geometry/Intersection.h"

#include <gtest/gtest.h>

#include <random>

TEST(Intersection, AABBAABB_TouchingBoxes_StrictVersusInclusive)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const AABB b(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(a, b));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, b));
    EXPECT_TRUE(IntersectAABBAABB(MinMaxAABB(a), MinMaxAABB(b)));

    const AABB apart(Vector3f(2.01F, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));
    EXPECT_FALSE(IntersectAABBAABB(MinMaxAABB(a), MinMaxAABB(apart)));
}

TEST(Intersection, IntersectionAABBAABB_OverlapOrOutputUntouched)
{
    MinMaxAABB out(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
    EXPECT_TRUE(IntersectionAABBAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), MinMaxAABB(Vector3f(1, -1, 1), Vector3f(3, 1, 5)), &out));
    EXPECT_EQ(out.m_Min, Vector3f(1, 0, 1));
    EXPECT_EQ(out.m_Max, Vector3f(2, 1, 2));

    MinMaxAABB untouched(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
    EXPECT_FALSE(IntersectionAABBAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), MinMaxAABB(Vector3f(2, 2, 2), Vector3f(3, 3, 3)), &untouched));
    EXPECT_EQ(untouched.m_Min, Vector3f(7, 7, 7));
}

TEST(Intersection, RayTriangle_BothWindings_EdgeHits_MissesAndBehind)
{
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case { Ray ray; bool hits; float t; };
    const Case cases[] = {
        {Ray(Vector3f(0.25F, 0.25F, 1), Vector3f(0, 0, -1)), true, 1.0F},
        {Ray(Vector3f(0.25F, 0.25F, -2), Vector3f(0, 0, 1)), true, 2.0F},   // from the back side
        {Ray(Vector3f(0.5F, 0.5F, 1), Vector3f(0, 0, -1)), true, 1.0F},     // on the edge u + v = 1
        {Ray(Vector3f(0.6F, 0.6F, 1), Vector3f(0, 0, -1)), false, 0.0F},
        {Ray(Vector3f(0.25F, 0.25F, 1), Vector3f(0, 0, 1)), false, 0.0F},   // triangle behind the origin
        {Ray(Vector3f(0.25F, 0.25F, 1), Vector3f(1, 0, 0)), false, 0.0F},   // parallel
    };
    for (const Case& cs : cases)
    {
        float t = -123.0F;
        EXPECT_EQ(IntersectRayTriangle(cs.ray, a, b, c, &t), cs.hits);
        EXPECT_EQ(IntersectRayTriangle(cs.ray, c, b, a), cs.hits);
        if (cs.hits)
            EXPECT_FLOAT_EQ(t, cs.t);
        else
            EXPECT_EQ(t, -123.0F);
    }
}

TEST(Intersection, RayPlane_ParallelBehindAndAhead)
{
    const Plane ground(0, 1, 0, 0);
    float t = 42.0F;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 1, 0), Vector3f(1, 0, 0)), ground, &t));
    EXPECT_EQ(t, 42.0F);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 1, 0), Vector3f(0, 1, 0)), ground, &t));
    EXPECT_FLOAT_EQ(t, -1.0F);
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 3, 0), Vector3f(0, -2, 0)), ground, &t));
    EXPECT_FLOAT_EQ(t, 1.5F);
}

TEST(Intersection, SegmentPlane_InsideOutsideAndParallel)
{
    const Plane plane(1, 0, 0, -1);  // x = 1
    Vector3f p(9, 9, 9);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(4, 4, 0), plane, &p));
    EXPECT_TRUE(CompareApproximately(p, Vector3f(1, 1, 0), 1e-6F));
    p = Vector3f(9, 9, 9);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(2, 0, 0), Vector3f(4, 0, 0), plane, &p));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 4, 0), plane, &p));
    EXPECT_EQ(p, Vector3f(9, 9, 9));
}

TEST(Intersection, AABBSphere_StrictAtTheSurface)
{
    const AABB unit(Vector3f::zero, Vector3f::one);
    EXPECT_TRUE(IntersectAABBSphere(unit, Sphere(Vector3f(2.5F, 0, 0), 2.0F)));
    EXPECT_FALSE(IntersectAABBSphere(unit, Sphere(Vector3f(3, 0, 0), 2.0F)));
}

TEST(Intersection, TransformedAABBSphere_AgreesWithWorldBoxForUniformScale_AndIsConservativeWhenSkewed)
{
    const AABB local(Vector3f(1, 0, 0), Vector3f(1, 1, 1));
    Matrix4x4f m;
    m.SetTRS(Vector3f(5, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), kHalfPI), Vector3f(2, 2, 2));
    // World box: centre (5, 2, 0), extent 2.
    EXPECT_TRUE(IntersectTransformedAABBSphere(local, m, kUniformScaleTransform, Sphere(Vector3f(5, 5, 0), 1.5F)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(local, m, kUniformScaleTransform, Sphere(Vector3f(5, 5, 0), 0.9F)));

    Matrix4x4f identity;
    EXPECT_TRUE(IntersectTransformedAABBSphere(local, identity, kNoScaleTransform, Sphere(Vector3f(2.5F, 0, 0), 0.6F)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(local, identity, kNoScaleTransform, Sphere(Vector3f(2.5F, 0, 0), 0.4F)));

    // Non-uniform scale 1, 3, 1: the world box spans y in [-3, 3].
    Matrix4x4f stretch;
    stretch.SetScale(Vector3f(1, 3, 1));
    EXPECT_TRUE(IntersectTransformedAABBSphere(local, stretch, kNonUniformScaleTransform, Sphere(Vector3f(1, 3.5F, 0), 0.6F)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(local, stretch, kNonUniformScaleTransform, Sphere(Vector3f(1, 3.5F, 0), 0.4F)));

    // Skewed (y axis leaning into x): every true hit must be reported.
    Matrix4x4f skew;
    skew.SetBasis(Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 2));
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> coord(-4.0F, 4.0F);
    Vector3f corners[8];
    local.CalculateVertices(corners);
    for (int i = 0; i < 300; ++i)
    {
        const Sphere s(Vector3f(coord(rng), coord(rng), coord(rng)), 1.0F);
        // A hit for certain: a corner of the world box inside the sphere.
        bool cornerInside = false;
        for (const Vector3f& c : corners)
            cornerInside |= SqrMagnitude(skew.MultiplyPoint3(c) - s.m_Center) < 1.0F;
        if (cornerInside)
        {
            EXPECT_TRUE(IntersectTransformedAABBSphere(local, skew, kNonUniformScaleTransform, s));
        }
    }
    EXPECT_FALSE(IntersectTransformedAABBSphere(local, skew, kNonUniformScaleTransform, Sphere(Vector3f(20, 0, 0), 1.0F)));
}

namespace
{
// The six planes of the box [-1, 1]^3, normals pointing inward.
void UnitCubePlanes(Plane planes[6])
{
    planes[0] = Plane(1, 0, 0, 1);
    planes[1] = Plane(-1, 0, 0, 1);
    planes[2] = Plane(0, 1, 0, 1);
    planes[3] = Plane(0, -1, 0, 1);
    planes[4] = Plane(0, 0, 1, 1);
    planes[5] = Plane(0, 0, -1, 1);
}
}

TEST(Intersection, AABBFrustum_MaskCountAndOptimizedFormsAgree)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    Vector4f optimized[8];
    ASSERT_EQ(PrepareOptimizedPlanes(planes, 6, optimized), 8);
    // The last group repeats plane 5 in its unused lanes.
    EXPECT_EQ(optimized[4 + 3][3], planes[5].distance);
    EXPECT_EQ(optimized[4 + 2][2], planes[5].normal.z);

    std::mt19937 rng(9);
    std::uniform_real_distribution<float> coord(-3.0F, 3.0F), size(0.0F, 1.0F);
    for (int i = 0; i < 300; ++i)
    {
        const AABB box(Vector3f(coord(rng), coord(rng), coord(rng)), Vector3f(size(rng), size(rng), size(rng)));
        const bool expected = IntersectAABBAABBInclusive(box, AABB(Vector3f::zero, Vector3f::one));
        EXPECT_EQ(IntersectAABBFrustumFull(box, planes), expected);
        EXPECT_EQ(IntersectAABBFrustum(box, planes, 0x3F), expected);
        EXPECT_EQ(IntersectAABBPlaneBoundsOptimized(box, optimized, 8), expected);
    }

    const AABB outsideOnX(Vector3f(5, 0, 0), Vector3f::one);
    EXPECT_TRUE(IntersectAABBFrustum(outsideOnX, planes, 0));
    EXPECT_TRUE(IntersectAABBFrustum(outsideOnX, planes, 1u << 0));  // only the plane it is in front of
    EXPECT_FALSE(IntersectAABBFrustum(outsideOnX, planes, 1u << 1));
    EXPECT_TRUE(IntersectAABBPlaneBounds(outsideOnX, planes, 0));
    EXPECT_EQ(PrepareOptimizedPlanes(planes, 0, optimized), 0);
}

TEST(Intersection, SpherePlaneBoundsOptimized_StrictlyBehindRejects)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    Vector4f optimized[8];
    const int count = PrepareOptimizedPlanes(planes, 5, optimized);  // a group padded by repetition
    ASSERT_EQ(count, 8);
    EXPECT_TRUE(IntersectSpherePlaneBoundsOptimized(Vector4f(2, 0, 0, 1), optimized, count));   // touching
    EXPECT_FALSE(IntersectSpherePlaneBoundsOptimized(Vector4f(2.1F, 0, 0, 1), optimized, count));
    EXPECT_TRUE(IntersectSpherePlaneBoundsOptimized(Vector4f(0, 0, 5, 1), optimized, count));  // plane 5 not given
}

TEST(Intersection, PointDistanceToFrustum_NearestPlaneBehind)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    EXPECT_EQ(PointDistanceToFrustum(Vector4f(0.5F, 0, 0, 1), planes, 6), 0.0F);
    EXPECT_FLOAT_EQ(PointDistanceToFrustum(Vector4f(3, 0, 0, 1), planes, 6), 2.0F);
    EXPECT_FLOAT_EQ(PointDistanceToFrustum(Vector4f(3, 1.5F, 0, 1), planes, 6), 0.5F);
    EXPECT_EQ(PointDistanceToFrustum(Vector4f(3, 0, 0, 1), planes, 0), 0.0F);
}
