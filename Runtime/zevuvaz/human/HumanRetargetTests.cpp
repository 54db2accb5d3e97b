#include "Runtime/zevuvaz/human/HumanRetarget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"
#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

using namespace zevuvaz;
using namespace zevuvaz::human;
using math::float4;
using math::trsX;

namespace
{
const float4 kXYZ(1.0F, 1.0F, 1.0F, 0.0F);



class RetargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Local = skeleton::CreateSkeletonPose<trsX>(m_Humanoid.Skeleton(), m_Allocator);
        m_Global = skeleton::CreateSkeletonPose<trsX>(m_Humanoid.Skeleton(), m_Allocator);
    }
    void TearDown() override
    {
        skeleton::DestroySkeletonPose(m_Global, m_Allocator);
        skeleton::DestroySkeletonPose(m_Local, m_Allocator);
    }
    const skeleton::Skeleton& S() const { return m_Humanoid.Skeleton(); }
    trsX Global(int32_t bone) const { return m_Global->m_Transforms[m_Humanoid.Node(bone)]; }
    void ComputeGlobal() { skeleton::SkeletonPoseComputeGlobal(S(), *m_Local, *m_Global); }

    memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    TestHumanoid m_Humanoid{m_Allocator};
    skeleton::SkeletonPose* m_Local = nullptr;
    skeleton::SkeletonPose* m_Global = nullptr;
};
}

TEST_F(RetargetTest, AZeroMusclePoseLandsOnTheReferenceWithItsBodyAtTheRoot)
{
    const trsX xs[] = {trsX(), trsX(float4(2.0F, 0.5F, -1.0F, 0.0F), AxisAngleQuat(float4(0.2F, 1.0F, 0.1F, 0.0F), 1.2F),
                                    math::float4_one())};
    for (const trsX& x : xs)
    {
        HumanPose out;
        RetargetTo(m_Humanoid.GetHuman(), HumanPose(), nullptr, x, out, *m_Local, *m_Global);
        for (uint32_t i = 1; i < m_Local->m_NodeCount; ++i)
            if ((int32_t)i != m_Humanoid.Node(kHips))
                ExpectNear4(m_Humanoid.ReferencePose().m_Transforms[i].q, SameHemisphere(math::quatIdentity(), m_Local->m_Transforms[i].q), 1e-5F);
        ComputeGlobal();
        const trsX body = HumanComputeRootXform(m_Humanoid.GetHuman(), *m_Global);
        ExpectNear4(out.m_RootX.t * kXYZ, body.t * kXYZ, 1e-4F);
        ExpectNear4(out.m_RootX.q, SameHemisphere(out.m_RootX.q, body.q), 1e-4F);
        ExpectNear4(x.t * kXYZ, out.m_RootX.t * kXYZ, 1e-6F);
    }
}

TEST_F(RetargetTest, PoseBGivesTheLimbsWhilePoseAPlacesTheBody)
{
    HumanPose a, b;
    a.m_DoFArray[0] = 0.6F;   // spine bend
    a.m_DoFArray[18] = -0.5F;  // left upper leg
    a.m_DoFArray[39] = 0.9F;
    b.m_DoFArray[39] = 0.3F;  // left forearm stretch
    b.m_GoalArray[kLeftHandGoal].m_X.t = float4(0.4F, 1.4F, 0.2F, 0.0F);
    HumanPose alone, both;
    RetargetTo(m_Humanoid.GetHuman(), a, nullptr, trsX(), alone, *m_Local, *m_Global);
    const trsX hipsAlone = m_Local->m_Transforms[m_Humanoid.Node(kHips)];
    RetargetTo(m_Humanoid.GetHuman(), a, &b, trsX(), both, *m_Local, *m_Global);
    const trsX& hips = m_Local->m_Transforms[m_Humanoid.Node(kHips)];
    ExpectNear4(hipsAlone.t, hips.t, 1e-6F);
    ExpectNear4(hipsAlone.q, hips.q, 1e-6F);
    ExpectNear4(b.m_GoalArray[kLeftHandGoal].m_X.t, both.m_GoalArray[kLeftHandGoal].m_X.t * kXYZ, 1e-6F);
    EXPECT_EQ(0.3F, both.m_DoFArray[39]);
    const float4 z(0.0F, 0.0F, 1.0F, 0.0F);
    ExpectNear4(AxisAngleQuat(z, 0.3F * TestHumanoid::kSixtyDegrees), m_Local->m_Transforms[m_Humanoid.Node(kLeftLowerArm)].q, 1e-3F);
    ExpectNear4(math::quatIdentity(), m_Local->m_Transforms[m_Humanoid.Node(kSpine)].q, 1e-6F);  // B's spine is 0
}

TEST_F(RetargetTest, FootGoalsMoveBackAlongTheirXByTheFootLength)
{
    HumanPose a;
    a.m_GoalArray[kLeftFootGoal].m_X = trsX(float4(0.1F, 0.1F, 0.3F, 0.0F), AxisAngleQuat(float4(0, 1, 0, 0), 0.7F), math::float4_one());
    a.m_GoalArray[kLeftHandGoal].m_X.t = float4(0.5F, 1.2F, 0.0F, 0.0F);
    const trsX x(float4(1.0F, 0.0F, 0.0F, 0.0F), AxisAngleQuat(float4(0, 1, 0, 0), 0.5F), math::float4_one());
    HumanPose out;
    RetargetTo(m_Humanoid.GetHuman(), a, nullptr, x, out, *m_Local, *m_Global);
    const int32_t axes = S().m_Nodes[m_Humanoid.Node(kLeftFoot)].m_AxesIndex;
    const float length = S().m_Axes[axes].m_BoneLength;
    ASSERT_GT(length, 0.0F);
    const trsX placed = math::mul(x, a.m_GoalArray[kLeftFootGoal].m_X);
    ExpectNear4(placed.t - math::quatMulVec(placed.q, float4(length, 0.0F, 0.0F, 0.0F)),
                out.m_GoalArray[kLeftFootGoal].m_X.t * kXYZ, 1e-5F);
    ExpectNear4(math::mul(x, a.m_GoalArray[kLeftHandGoal].m_X).t * kXYZ, out.m_GoalArray[kLeftHandGoal].m_X.t * kXYZ, 1e-5F);
}

TEST_F(RetargetTest, TranslationOffsetsActOnlyWhenPresentInTheParentsMuscleFrame)
{
    skeleton::JointAxes& spineAxes = S().m_Axes[S().m_Nodes[m_Humanoid.Node(kSpine)].m_AxesIndex];
    spineAxes.m_PostRotation = AxisAngleQuat(float4(0, 1, 0, 0), 1.5707964F);
    HumanPose pose;
    pose.m_TDoFArray[1] = float4(0.1F, 0.0F, 0.0F, 0.0F);  // the Chest, from the Spine
    HumanPose out;
    const int32_t chest = m_Humanoid.Node(kChest);
    RetargetTo(m_Humanoid.GetHuman(), pose, nullptr, trsX(), out, *m_Local, *m_Global);
    ExpectNear4(m_Humanoid.ReferencePose().m_Transforms[chest].t, m_Local->m_Transforms[chest].t * kXYZ, 1e-6F);

    m_Humanoid.GetHuman().m_TDoFPresent = true;
    RetargetTo(m_Humanoid.GetHuman(), pose, nullptr, trsX(), out, *m_Local, *m_Global);
    const float4 moved = math::quatMulVec(spineAxes.m_PostRotation, pose.m_TDoFArray[1]);
    ExpectNear4(m_Humanoid.ReferencePose().m_Transforms[chest].t + moved, m_Local->m_Transforms[chest].t * kXYZ, 1e-5F);
    m_Humanoid.GetHuman().m_TDoFPresent = false;
    spineAxes.m_PostRotation = math::quatIdentity();
}

TEST_F(RetargetTest, TwistMovesIntoTheNextSegmentWhichKeepsItsOrientation)
{
    skeleton::SkeletonPoseCopy(m_Humanoid.ReferencePose(), *m_Local);
    const int32_t forearm = m_Humanoid.Node(kLeftLowerArm), hand = m_Humanoid.Node(kLeftHand);
    skeleton::SkeletonSetDoF(S(), *m_Local, float4(0.6F, 0.0F, 0.4F, 0.0F), forearm);
    m_Local->m_Transforms[hand].q = AxisAngleQuat(float4(0.3F, 1.0F, 0.2F, 0.0F), 0.5F);
    ComputeGlobal();
    const trsX forearmBefore = Global(kLeftLowerArm), handBefore = Global(kLeftHand);
    const float4 localForearm = m_Local->m_Transforms[forearm].q, localHand = m_Local->m_Transforms[hand].q;

    HumanFixTwist(m_Humanoid.GetHuman(), *m_Local, *m_Global, kLeftLowerArm, kLeftHand, math::float1(1.0F));
    ExpectNear4(localForearm, SameHemisphere(localForearm, m_Local->m_Transforms[forearm].q), 5e-4F);
    ExpectNear4(localHand, SameHemisphere(localHand, m_Local->m_Transforms[hand].q), 5e-4F);

    HumanFixTwist(m_Humanoid.GetHuman(), *m_Local, *m_Global, kLeftLowerArm, kLeftHand, math::float1(0.0F));
    // Re-aiming the bone axis leaves a small residue of the bent joint's twist.
    EXPECT_NEAR(0.0F, skeleton::SkeletonGetDoF(S(), *m_Local, forearm).v[0], 0.05F);
    ComputeGlobal();
    ExpectNear4(handBefore.q, SameHemisphere(handBefore.q, Global(kLeftHand).q), 1e-4F);
    const float4 x(1.0F, 0.0F, 0.0F, 0.0F);
    ExpectNear4(math::quatMulVec(forearmBefore.q, x), math::quatMulVec(Global(kLeftLowerArm).q, x), 1e-4F);
}

TEST_F(RetargetTest, AHumanWithoutALimbBoneIsLeftAlone)
{
    TestHumanoid handless(m_Allocator, kRightHand);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose<trsX>(handless.Skeleton(), m_Allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<trsX>(handless.Skeleton(), m_Allocator);
    HumanPose pose, out;
    pose.m_DoFArray[0] = 1.0F;
    pose.m_TDoFArray[0] = float4(1.0F, 0.0F, 0.0F, 0.0F);
    handless.GetHuman().m_TDoFPresent = true;
    RetargetTo(handless.GetHuman(), pose, nullptr, trsX(), out, *local, *global);
    RetargetToTDoF(handless.GetHuman(), pose, *local, *global);
    TwistSolve(handless.GetHuman(), *local, *global);
    EXPECT_EQ(0.0F, out.m_DoFArray[0]);
    for (uint32_t i = 0; i < local->m_NodeCount; ++i)
    {
        ExpectNear4(math::quatIdentity(), local->m_Transforms[i].q, 0.0F);
        ExpectNear4(math::float4_zero(), local->m_Transforms[i].t, 0.0F);
    }
    skeleton::DestroySkeletonPose(global, m_Allocator);
    skeleton::DestroySkeletonPose(local, m_Allocator);
}
