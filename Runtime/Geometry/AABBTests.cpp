#include "Runtime/Geometry/AABB.h"

#include <gtest/gtest.h>

#include <random>

TEST(AABB, CalculateSqrDistance_InsideIsZero_OutsideIsSquaredGap)
{
    const AABB unit(Vector3f::zero, Vector3f::one);
    EXPECT_EQ(CalculateSqrDistance(Vector3f(0.5F, -1.0F, 0.9F), unit), 0.0F);
    EXPECT_EQ(CalculateSqrDistance(Vector3f(3, 0, 0), unit), 4.0F);
    EXPECT_EQ(CalculateSqrDistance(Vector3f(-3, 2, 0), unit), 5.0F);
}

TEST(AABB, CalculateVertices_CornerOrders)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
    Vector3f v[8];
    box.CalculateVertices(v);
    EXPECT_EQ(v[0], Vector3f(0, 0, 0));
    EXPECT_EQ(v[1], Vector3f(2, 0, 0));
    EXPECT_EQ(v[2], Vector3f(0, 4, 0));
    EXPECT_EQ(v[3], Vector3f(2, 4, 0));
    EXPECT_EQ(v[7], Vector3f(2, 4, 6));

    const MinMaxAABB mm(Vector3f(0, 0, 0), Vector3f(2, 4, 6));
    mm.CalculateVertices(v);
    EXPECT_EQ(v[2], Vector3f(2, 4, 0));
    EXPECT_EQ(v[3], Vector3f(0, 4, 0));
    EXPECT_EQ(v[6], Vector3f(2, 4, 6));
    EXPECT_EQ(v[7], Vector3f(0, 4, 6));
}

TEST(AABB, TransformAABB_QuarterTurnAboutZ_SwapsXAndYExtents)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    const Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 0, 1), kHalfPI);
    AABB r;
    TransformAABB(box, Vector3f(10, 0, 0), q, r);
    EXPECT_TRUE(CompareApproximately(r.m_Center, Vector3f(10, 1, 0), 1e-5F));
    EXPECT_TRUE(CompareApproximately(r.m_Extent, Vector3f(2, 1, 3), 1e-5F));

    AABB back;
    InverseTransformAABB(r, Vector3f(10, 0, 0), q, back);
    EXPECT_TRUE(CompareApproximately(back.m_Center, box.m_Center, 1e-5F));
    EXPECT_TRUE(CompareApproximately(back.m_Extent, box.m_Extent, 1e-5F));
}

TEST(AABB, TransformAABB_MatchesCornerTransform_ForRandomAffineMatrices)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-2.0F, 2.0F);
    for (int i = 0; i < 50; ++i)
    {
        const AABB box(Vector3f(unit(rng), unit(rng), unit(rng)), Abs(Vector3f(unit(rng), unit(rng), unit(rng))));
        Matrix4x4f m;
        m.SetTRS(Vector3f(unit(rng), unit(rng), unit(rng)), EulerToQuaternion(Vector3f(unit(rng), unit(rng), unit(rng))),
                 Vector3f(unit(rng), unit(rng), unit(rng)));
        AABB fast, slow;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        EXPECT_TRUE(CompareApproximately(fast.m_Center, slow.m_Center, 1e-4F));
        EXPECT_TRUE(CompareApproximately(fast.m_Extent, slow.m_Extent, 1e-4F));

        MinMaxAABB slowMinMax;
        TransformAABBSlow(MinMaxAABB(box), m, slowMinMax);
        EXPECT_TRUE(CompareApproximately(slowMinMax.m_Min, slow.GetMin(), 1e-4F));
    }
}

TEST(AABB, MinMaxAABB_EmptyUntilEncapsulated)
{
    MinMaxAABB box;
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(box.m_Min, Vector3f::infinityVec);
    box.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.m_Min, Vector3f(1, 2, 3));
    EXPECT_EQ(box.m_Max, Vector3f(1, 2, 3));
}

TEST(AABB, IsContainedInAABB_AllowsTouchingFaces)
{
    const AABB outer(Vector3f::zero, Vector3f(2, 2, 2));
    EXPECT_TRUE(IsContainedInAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), outer));
    EXPECT_FALSE(IsContainedInAABB(AABB(Vector3f(1.5F, 0, 0), Vector3f(1, 1, 1)), outer));
    EXPECT_TRUE(IsContainedInAABB(outer, outer));
}
