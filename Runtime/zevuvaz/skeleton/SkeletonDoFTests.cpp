#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::skeleton;
using math::float4;
using math::trsX;

namespace
{
const float kPi = 3.14159265F;
const float4 kSkeletonDoFXYZ(1.0F, 1.0F, 1.0F, 0.0F);




JointAxes Axes(int32_t type, float limit, float4 pre = math::quatIdentity(), float4 post = math::quatIdentity())
{
    JointAxes axes;
    axes.m_PreRotation = pre;
    axes.m_PostRotation = post;
    axes.m_Sign = float4(1.0F, 1.0F, 1.0F, 1.0F);
    axes.m_MinLimit = float4(-limit);
    axes.m_MaxLimit = float4(limit);
    axes.m_BoneLength = 1.0F;
    axes.m_AxesType = type;
    return axes;
}

// A root and one muscled joint with the given axes.
class JointTest : public ::testing::Test
{
protected:
    void Build(const JointAxes& axes)
    {
        Release();
        const int32_t parents[2] = {-1, 0}, axesIndex[2] = {-1, 0};
        const uint32_t ids[2] = {1, 2};
        m_Skeleton = CreateSkeleton(2, parents, ids, axesIndex, 1, &axes, m_Allocator);
        m_Pose = CreateSkeletonPose<trsX>(*m_Skeleton, m_Allocator);
    }
    void Release()
    {
        DestroySkeletonPose(m_Pose, m_Allocator);
        DestroySkeleton(m_Skeleton, m_Allocator);
        m_Pose = nullptr;
        m_Skeleton = nullptr;
    }
    void TearDown() override { Release(); }

    memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Pose = nullptr;
};
}

TEST_F(JointTest, ZeroDoFGivesThePreRotationTimesTheInversePostRotation)
{
    const float4 pre = AxisAngleQuat(float4(1.0F, 2.0F, 3.0F, 0.0F), 0.7F);
    const float4 post = AxisAngleQuat(float4(-2.0F, 1.0F, 0.5F, 0.0F), 1.1F);
    const float4 expected = math::normalize(math::quatMul(pre, math::quatConj(post)));
    for (int32_t type : {0, 1, 2, 3, 7})
    {
        Build(Axes(type, 1.0F, pre, post));
        SkeletonSetDoF(*m_Skeleton, *m_Pose, math::float4_zero(), 1);
        ExpectNear4(expected, SameHemisphere(expected, m_Pose->m_Transforms[1].q), 1e-5F);
    }
}

TEST_F(JointTest, TangentAxesTurnByTheLimitTimesTheMuscleValue)
{
    const float4 pre = AxisAngleQuat(float4(0.0F, 1.0F, 0.0F, 0.0F), 0.5F);
    Build(Axes(kAxesTangent, kPi / 2, pre));
    m_Pose->m_Transforms[1].t = float4(4.0F, 5.0F, 6.0F, 0.0F);
    SkeletonSetDoF(*m_Skeleton, *m_Pose, float4(0.0F, 0.0F, 1.0F, 0.0F), 1);
    float4 expected = math::quatMul(pre, AxisAngleQuat(float4(0.0F, 0.0F, 1.0F, 0.0F), kPi / 2));
    ExpectNear4(expected, SameHemisphere(expected, m_Pose->m_Transforms[1].q), 1e-3F);
    ExpectNear4(float4(4.0F, 5.0F, 6.0F, 0.0F), m_Pose->m_Transforms[1].t, 0.0F);
    SkeletonSetDoF(*m_Skeleton, *m_Pose, float4(0.0F, 0.0F, -0.5F, 0.0F), 1);
    expected = math::quatMul(pre, AxisAngleQuat(float4(0.0F, 0.0F, 1.0F, 0.0F), -kPi / 4));
    ExpectNear4(expected, SameHemisphere(expected, m_Pose->m_Transforms[1].q), 1e-3F);
}

TEST_F(JointTest, SetThenGetReturnsTheValues)
{
    const float4 pre = AxisAngleQuat(float4(0.3F, -1.0F, 0.2F, 0.0F), 0.4F);
    const float4 post = AxisAngleQuat(float4(1.0F, 0.0F, 1.0F, 0.0F), -0.6F);
    const float4 values[] = {float4(0.5F, -0.3F, 0.8F, 0.0F), float4(-0.9F, 0.6F, -0.2F, 0.0F),
                             float4(0.1F, 0.95F, 0.4F, 0.0F)};
    for (int32_t type : {0, 1, 2})
        for (float sign : {1.0F, -1.0F})
        {
            JointAxes axes = Axes(type, 1.2F, pre, post);
            axes.m_Sign = float4(sign, 1.0F, sign, 1.0F);
            axes.m_MinLimit = float4(-1.2F, -0.8F, -2.0F, 0.0F);
            Build(axes);
            for (const float4& value : values)
            {
                SkeletonSetDoF(*m_Skeleton, *m_Pose, value, 1);
                ExpectNear4(value, SkeletonGetDoF(*m_Skeleton, *m_Pose, 1), 2e-3F);
            }
        }
    // Euler axes take angles in radians and read back angles over the limits.
    Build(Axes(kAxesEuler, 2.0F, pre, post));
    SkeletonSetDoF(*m_Skeleton, *m_Pose, float4(0.4F, -0.6F, 1.0F, 0.0F), 1);
    ExpectNear4(float4(0.2F, -0.3F, 0.5F, 0.0F), SkeletonGetDoF(*m_Skeleton, *m_Pose, 1), 5e-3F);
}

TEST_F(JointTest, ASideWithAZeroLimitReadsAndWritesZero)
{
    JointAxes axes = Axes(kAxesTangent, 1.0F);
    axes.m_MinLimit = float4(0.0F, -1.0F, -1.0F, 0.0F);
    axes.m_MaxLimit = float4(1.0F, 0.0F, 1.0F, 0.0F);
    Build(axes);
    SkeletonSetDoF(*m_Skeleton, *m_Pose, float4(-0.7F, 0.7F, 0.5F, 0.0F), 1);
    const float4 dof = SkeletonGetDoF(*m_Skeleton, *m_Pose, 1);
    ExpectNear4(float4(0.0F, 0.0F, 0.5F, 0.0F), dof, 1e-3F);
    m_Pose->m_Transforms[1].q = AxisAngleQuat(float4(-1.0F, 1.0F, 0.0F, 0.0F), 0.4F);  // negative twist, positive y
    const float4 read = SkeletonGetDoF(*m_Skeleton, *m_Pose, 1);
    EXPECT_EQ(0.0F, read.v[0]);
    EXPECT_EQ(0.0F, read.v[1]);
}

TEST_F(JointTest, AlignPutsTheBoneAxisOnTheReferenceWithoutTwist)
{
    const float4 post = AxisAngleQuat(float4(0.0F, 0.0F, 1.0F, 0.0F), 0.3F);
    Build(Axes(kAxesTangent, 1.0F, math::quatIdentity(), post));
    const float4 reference = AxisAngleQuat(float4(0.2F, 1.0F, -0.4F, 0.0F), 1.0F);
    const float4 before = AxisAngleQuat(float4(1.0F, -0.5F, 0.3F, 0.0F), 0.8F);
    float4 q = before;
    SkeletonAlign(*m_Skeleton, reference, q, 1);
    const float4 x(1.0F, 0.0F, 0.0F, 0.0F);
    const float4 wanted = math::quatMulVec(math::quatMul(reference, post), x);
    EXPECT_LT(AngleBetween(wanted, math::quatMulVec(math::quatMul(q, post), x)), 1e-3F);
    // The change is a pure swing: its axis is perpendicular to the old bone axis.
    const float4 change = math::quatMul(q, math::quatConj(before));
    EXPECT_NEAR(0.0F, math::dot3(change, math::quatMulVec(math::quatMul(before, post), x)), 1e-5F);
}

namespace
{
// The limb top (0,0,0), middle (1,0,0), end (1,1,0) under a root, with axes
// on the middle bending about its Z.
class LimbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int32_t parents[4] = {-1, 0, 1, 2}, axesIndex[4] = {-1, -1, 0, -1};
        const uint32_t ids[4] = {1, 2, 3, 4};
        const JointAxes axes = Axes(kAxesTangent, kPi);
        m_Skeleton = CreateSkeleton(4, parents, ids, axesIndex, 1, &axes, m_Allocator);
        m_Local = CreateSkeletonPose<trsX>(*m_Skeleton, m_Allocator);
        m_Global = CreateSkeletonPose<trsX>(*m_Skeleton, m_Allocator);
        Reset();
    }
    void Reset()
    {
        for (uint32_t i = 0; i < 4; ++i)
            m_Local->m_Transforms[i] = trsX();
        m_Local->m_Transforms[2].t = float4(1.0F, 0.0F, 0.0F, 0.0F);
        m_Local->m_Transforms[2].q = AxisAngleQuat(float4(0.0F, 0.0F, 1.0F, 0.0F), kPi / 2);
        m_Local->m_Transforms[3].t = float4(1.0F, 0.0F, 0.0F, 0.0F);
        SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    }
    void TearDown() override
    {
        DestroySkeletonPose(m_Global, m_Allocator);
        DestroySkeletonPose(m_Local, m_Allocator);
        DestroySkeleton(m_Skeleton, m_Allocator);
    }
    float4 P(int i) const { return m_Global->m_Transforms[i].t * kSkeletonDoFXYZ; }
    float MiddleAngle() const { return AngleBetween(P(1) - P(2), P(3) - P(2)); }

    memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
};
}

TEST_F(LimbTest, ReachableGoalsAreReachedWithTheCosineRuleAngle)
{
    const float4 directions[] = {float4(1.0F, 1.0F, 0.0F, 0.0F), float4(-1.0F, 0.5F, 0.3F, 0.0F),
                                 float4(0.2F, -1.0F, 0.6F, 0.0F), float4(0.0F, 0.3F, -1.0F, 0.0F)};
    for (float d : {0.5F, 1.0F, 1.5F, 1.9F})
        for (const float4& direction : directions)
        {
            Reset();
            const float4 goal = math::normalize(direction) * float4(d);
            Skeleton2BoneIK(*m_Skeleton, 1, 2, 3, goal, 1.0F, *m_Local, *m_Global);
            SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
            // The bend comes from the runtime's fast arcsine (its error up to 1e-3 rad).
            EXPECT_LT(math::length(P(3) - goal), 1.2e-3F) << "distance " << d;
            EXPECT_NEAR(1.0F, math::length(P(2) - P(1)), 1e-5F);
            EXPECT_NEAR(1.0F, math::length(P(3) - P(2)), 1e-5F);
            EXPECT_NEAR(std::acos((2.0F - d * d) / 2.0F), MiddleAngle(), 0.2F * kPi / 180.0F) << "distance " << d;
        }
}

TEST_F(LimbTest, AnUnreachableGoalStraightensTheLimbTowardIt)
{
    const float4 goal(0.0F, 3.0F, 0.0F, 0.0F);
    Skeleton2BoneIK(*m_Skeleton, 1, 2, 3, goal, 1.0F, *m_Local, *m_Global);
    SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    EXPECT_NEAR(kPi, MiddleAngle(), 0.2F * kPi / 180.0F);
    EXPECT_LT(AngleBetween(P(3) - P(1), goal), 1e-3F);
    // Straight now: the collinear segments bend about the middle's Z again.
    Skeleton2BoneIK(*m_Skeleton, 1, 2, 3, float4(1.0F, 1.0F, 0.0F, 0.0F), 1.0F, *m_Local, *m_Global);
    SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(math::dot(m_Local->m_Transforms[i].q, m_Local->m_Transforms[i].q)));
    EXPECT_LT(math::length(P(3) - float4(1.0F, 1.0F, 0.0F, 0.0F)), 1e-3F);
}

TEST_F(LimbTest, WeightZeroLeavesTheRotations)
{
    const trsX top = m_Local->m_Transforms[1], middle = m_Local->m_Transforms[2];
    Skeleton2BoneIK(*m_Skeleton, 1, 2, 3, float4(0.3F, 0.2F, 0.5F, 0.0F), 0.0F, *m_Local, *m_Global);
    ExpectNear4(top.q, SameHemisphere(top.q, m_Local->m_Transforms[1].q), 1e-5F);
    ExpectNear4(middle.q, SameHemisphere(middle.q, m_Local->m_Transforms[2].q), 1e-5F);
}

TEST_F(LimbTest, AdjustLengthStretchesOnlyNearTheReach)
{
    const float h = 0.1F;
    Skeleton2BoneAdjustLength(*m_Skeleton, 1, 2, 3, float4(1.7F, 0.0F, 0.0F, 0.0F), math::float1(h), *m_Local, *m_Global);
    ExpectNear4(float4(1.0F, 0.0F, 0.0F, 0.0F), m_Local->m_Transforms[2].t, 0.0F);
    ExpectNear4(float4(1.0F, 0.0F, 0.0F, 0.0F), m_Local->m_Transforms[3].t, 0.0F);
    Skeleton2BoneAdjustLength(*m_Skeleton, 1, 2, 3, float4(0.0F, 2.4F, 0.0F, 0.0F), math::float1(h), *m_Local, *m_Global);
    ExpectNear4(float4(1.1F, 0.0F, 0.0F, 0.0F), m_Local->m_Transforms[2].t, 1e-6F);
    ExpectNear4(float4(1.1F, 0.0F, 0.0F, 0.0F), m_Local->m_Transforms[3].t, 1e-6F);
}

TEST_F(LimbTest, AdjustHintSwingsTheMiddleTowardTheHintUnlessTheLimbIsStraight)
{
    // The middle (1,0,0) lies on the -y side of the axis to the end (1,1,0); hint on +z.
    const float4 hint(0.5F, 0.5F, 2.0F, 0.0F);
    Skeleton2BoneAdjustHint(*m_Skeleton, 1, 2, 3, hint, 1.0F, *m_Local, *m_Global, 0.05F);
    SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    const float4 axis = math::normalize(P(3) - P(1));
    const float4 pb = (P(2) - P(1)) - axis * float4(math::dot3(axis, P(2) - P(1)));
    EXPECT_GT(pb.v[2], 0.6F);
    EXPECT_LT(math::length(P(3) - float4(1.0F, 1.0F, 0.0F, 0.0F)), 1e-4F);  // the end stays on the axis

    // Nearly straight: the middle is 0.04 of the length from the axis.
    m_Local->m_Transforms[2].q = AxisAngleQuat(float4(0.0F, 0.0F, 1.0F, 0.0F), 0.04F);
    SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    const float4 before = m_Local->m_Transforms[1].q;
    Skeleton2BoneAdjustHint(*m_Skeleton, 1, 2, 3, hint, 1.0F, *m_Local, *m_Global, 0.05F);
    ExpectNear4(before, m_Local->m_Transforms[1].q, 0.0F);
}
