#include "Runtime/zevuvaz/human/HumanIK.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::human;
using math::float4;
using math::trsX;

namespace
{
const float4 kXYZ(1.0F, 1.0F, 1.0F, 0.0F);
const float kDegree = 3.14159265F / 180.0F;



float QuatAngle(float4 a, float4 b) { return 2.0F * std::acos(std::min(1.0F, std::fabs(math::dot(a, b)))); }

class FullBodyTest : public ::testing::Test
{
protected:
    explicit FullBodyTest(int32_t removedBone = -1) : m_Humanoid(m_Allocator, removedBone)
    {
        m_Local = skeleton::CreateSkeletonPose<trsX>(m_Humanoid.Skeleton(), m_Allocator);
        m_Global = skeleton::CreateSkeletonPose<trsX>(m_Humanoid.Skeleton(), m_Allocator);
        m_Scratch = skeleton::CreateSkeletonPose<trsX>(m_Humanoid.Skeleton(), m_Allocator);
        Reset();
    }
    ~FullBodyTest() override
    {
        skeleton::DestroySkeletonPose(m_Scratch, m_Allocator);
        skeleton::DestroySkeletonPose(m_Global, m_Allocator);
        skeleton::DestroySkeletonPose(m_Local, m_Allocator);
    }
    void Reset()
    {
        skeleton::SkeletonPoseCopy(m_Humanoid.ReferencePose(), *m_Local);
        // The head tipped so that its gaze (its muscle frame's -Y) looks ahead along +Z.
        m_Local->m_Transforms[m_Humanoid.Node(kHead)].q = AxisAngleQuat(float4(1, 0, 0, 0), -1.5707964F);
        ComputeGlobal();
    }
    void ComputeGlobal() { skeleton::SkeletonPoseComputeGlobal(S(), *m_Local, *m_Global); }
    void Solve(const HumanPose& pose)
    {
        FullBodySolve(m_Humanoid.GetHuman(), pose, *m_Local, *m_Global, *m_Scratch);
        ComputeGlobal();
    }
    const skeleton::Skeleton& S() const { return m_Humanoid.Skeleton(); }
    const trsX& G(int32_t bone) const { return m_Global->m_Transforms[m_Humanoid.Node(bone)]; }
    const trsX& L(int32_t bone) const { return m_Local->m_Transforms[m_Humanoid.Node(bone)]; }
    float4 Gaze() const { return math::quatMulVec(G(kHead).q, float4(0.0F, -1.0F, 0.0F, 0.0F)); }
    float4 EyePoint() const
    {
        const float4 offset = (m_Humanoid.ReferencePose().m_Transforms[m_Humanoid.Node(kLeftEye)].t +
                               m_Humanoid.ReferencePose().m_Transforms[m_Humanoid.Node(kRightEye)].t) * float4(0.5F);
        return (G(kHead).t + math::quatMulVec(G(kHead).q, offset * kXYZ)) * kXYZ;
    }
    void ExpectLocalPose(const skeleton::SkeletonPose& expected, float tolerance)
    {
        for (uint32_t i = 0; i < expected.m_NodeCount; ++i)
        {
            const float4 q = m_Local->m_Transforms[i].q;
            ExpectNear4(expected.m_Transforms[i].q, math::dot(q, expected.m_Transforms[i].q) < 0 ? -q : q, tolerance);
            ExpectNear4(expected.m_Transforms[i].t * kXYZ, m_Local->m_Transforms[i].t * kXYZ, tolerance);
        }
    }

    memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    TestHumanoid m_Humanoid;
    skeleton::SkeletonPose* m_Local = nullptr;
    skeleton::SkeletonPose* m_Global = nullptr;
    skeleton::SkeletonPose* m_Scratch = nullptr;
};

class FullBodyWithoutChestTest : public FullBodyTest
{
protected:
    FullBodyWithoutChestTest() : FullBodyTest(kChest) {}
};
}

TEST_F(FullBodyTest, ZeroWeightsLeaveTheLocalPose)
{
    skeleton::SkeletonPose* before = skeleton::CreateSkeletonPose<trsX>(S(), m_Allocator);
    skeleton::SkeletonPoseCopy(*m_Local, *before);
    HumanPose pose;
    pose.m_LookAtPosition = float4(1.0F, 2.0F, 3.0F, 0.0F);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = trsX(float4(0.3F, 0.5F, 0.4F, 0.0F), AxisAngleQuat(float4(1, 1, 0, 0), 1.0F), math::float4_one());
    Solve(pose);
    ExpectLocalPose(*before, 0.0F);
    // A negative weight does nothing either.
    pose.m_LookAtWeight = float4(-1.0F);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = -1.0F;
    Solve(pose);
    ExpectLocalPose(*before, 0.0F);
    skeleton::DestroySkeletonPose(before, m_Allocator);
}

TEST_F(FullBodyTest, HandGoalsAreReachedInPositionAndRotation)
{
    HumanPose pose;
    HumanGoal& goal = pose.m_GoalArray[kLeftHandGoal];
    const float4 shoulder = G(kLeftUpperArm).t * kXYZ;
    goal.m_X.t = shoulder + float4(0.25F, -0.2F, 0.2F, 0.0F);
    goal.m_X.q = AxisAngleQuat(float4(0.3F, 1.0F, -0.4F, 0.0F), 0.8F);
    goal.m_WeightT = 1.0F;
    Solve(pose);
    EXPECT_LT(math::length(G(kLeftHand).t * kXYZ - goal.m_X.t), 1e-3F);

    goal.m_WeightR = 1.0F;
    Reset();
    Solve(pose);
    EXPECT_LT(math::length(G(kLeftHand).t * kXYZ - goal.m_X.t), 1e-3F);
    // The test humanoid's post-rotations are the identity: the muscle frame is the bone's rotation.
    EXPECT_LT(QuatAngle(goal.m_X.q, G(kLeftHand).q), 0.5F * kDegree);
}

TEST_F(FullBodyTest, GoalWeightsAboveOneActAsOne)
{
    HumanPose pose;
    HumanGoal& goal = pose.m_GoalArray[kRightFootGoal];
    goal.m_X.t = G(kRightUpperLeg).t * kXYZ + float4(0.0F, -0.7F, 0.3F, 0.0F);
    goal.m_X.q = AxisAngleQuat(float4(1, 0, 0, 0), 0.3F);
    goal.m_WeightT = goal.m_WeightR = 1.0F;
    Solve(pose);
    skeleton::SkeletonPose* once = skeleton::CreateSkeletonPose<trsX>(S(), m_Allocator);
    skeleton::SkeletonPoseCopy(*m_Local, *once);
    Reset();
    goal.m_WeightT = goal.m_WeightR = 2.0F;
    Solve(pose);
    ExpectLocalPose(*once, 0.0F);
    skeleton::DestroySkeletonPose(once, m_Allocator);
}

TEST_F(FullBodyTest, TheHeadTurnsItsGazeOntoTheTarget)
{
    HumanPose pose;
    pose.m_LookAtPosition = EyePoint() + float4(0.8F, 0.3F, 1.0F, 0.0F);
    pose.m_LookAtWeight = float4(0.0F, 0.0F, 1.0F, 0.0F);
    Solve(pose);
    EXPECT_LT(AngleBetween(Gaze(), pose.m_LookAtPosition - EyePoint()), 2.0F * kDegree);
}

TEST_F(FullBodyTest, TheClampKeepsTheTargetWithinItsCone)
{
    // Clamp weight 0.5: the cone's half angle is 90° about the current gaze (+Z).
    const float4 eye = EyePoint();
    HumanPose pose;
    pose.m_LookAtWeight = float4(0.5F, 0.0F, 1.0F, 0.0F);
    pose.m_LookAtPosition = eye + float4(std::sin(60.0F * kDegree), 0.0F, std::cos(60.0F * kDegree), 0.0F);
    Solve(pose);
    EXPECT_LT(AngleBetween(Gaze(), pose.m_LookAtPosition - EyePoint()), 2.0F * kDegree);  // inside: unchanged

    Reset();
    pose.m_LookAtPosition = eye + float4(std::sin(120.0F * kDegree), 0.0F, std::cos(120.0F * kDegree), 0.0F);
    Solve(pose);
    const float turned = AngleBetween(Gaze(), float4(0.0F, 0.0F, 1.0F, 0.0F));
    EXPECT_LE(turned, 92.0F * kDegree);  // outside: pulled into the cone
    EXPECT_GT(turned, 45.0F * kDegree);
    EXPECT_GT(AngleBetween(Gaze(), pose.m_LookAtPosition - EyePoint()), 20.0F * kDegree);
}

TEST_F(FullBodyTest, TheSpineAndChestShareTheBodyWeight)
{
    HumanPose pose;
    pose.m_LookAtPosition = G(kHead).t * kXYZ + float4(1.0F, 0.0F, 1.0F, 0.0F);
    pose.m_LookAtWeight = float4(0.0F, 1.0F, 0.0F, 0.0F);
    const float4 frame = G(kHead).q;
    const float4 half = GetLookAtDeltaQ(G(kSpine).t, G(kHead).t, frame, float4(0, 1, 0, 0), pose.m_LookAtPosition,
                                        math::float1(0.5F));
    const float4 spineBefore = G(kSpine).q;
    Solve(pose);
    ExpectNear4(math::normalize(math::quatMul(half, spineBefore)), G(kSpine).q, 1e-5F);
    EXPECT_GT(QuatAngle(math::quatIdentity(), L(kChest).q), 1.0F * kDegree);
}

TEST_F(FullBodyWithoutChestTest, TheSpineTakesTheWholeBodyWeight)
{
    HumanPose pose;
    pose.m_LookAtPosition = G(kHead).t * kXYZ + float4(1.0F, 0.0F, 1.0F, 0.0F);
    pose.m_LookAtWeight = float4(0.0F, 1.0F, 0.0F, 0.0F);
    const float4 full = GetLookAtDeltaQ(G(kSpine).t, G(kHead).t, G(kHead).q, float4(0, 1, 0, 0),
                                        pose.m_LookAtPosition, math::float1(1.0F));
    const float4 spineBefore = G(kSpine).q;
    Solve(pose);
    ExpectNear4(math::normalize(math::quatMul(full, spineBefore)), G(kSpine).q, 1e-5F);
}

TEST(HumanLookAt, DeltaTurnsTheGazeAboutThePivotByTheWeight)
{
    const float4 pivot(0.0F, 0.0F, 0.0F, 0.0F), origin(0.0F, 1.0F, 0.0F, 0.0F);
    const float4 frame = math::quatIdentity();
    const float4 target(2.0F, 1.0F, 0.0F, 0.0F);
    // The gaze runs along -axis: axis (0, 0, -1) looks along +Z; the gaze point is (0, 1, 2).
    const float4 full = GetLookAtDeltaQ(pivot, origin, frame, float4(0, 0, -1, 0), target, math::float1(1.0F));
    const float4 gazePoint(0.0F, 1.0F, 2.0F, 0.0F);
    EXPECT_LT(AngleBetween(math::quatMulVec(full, gazePoint), target), 1e-4F);
    const float4 none = GetLookAtDeltaQ(pivot, origin, frame, float4(0, 0, -1, 0), target, math::float1(0.0F));
    ExpectNear4(math::quatIdentity(), none, 1e-6F);
}

TEST(HumanLookAt, AHumanWithoutAHeadIsLeftAlone)
{
    memory::ZevuvazAllocator allocator(kMemAnimation);
    TestHumanoid headless(allocator, kHead);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose<trsX>(headless.Skeleton(), allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<trsX>(headless.Skeleton(), allocator);
    skeleton::SkeletonPose* scratch = skeleton::CreateSkeletonPose<trsX>(headless.Skeleton(), allocator);
    HumanPose pose;
    pose.m_LookAtWeight = float4(1.0F);
    pose.m_GoalArray[0].m_WeightT = 1.0F;
    FullBodySolve(headless.GetHuman(), pose, *local, *global, *scratch);
    for (uint32_t i = 0; i < local->m_NodeCount; ++i)
        ExpectNear4(math::quatIdentity(), local->m_Transforms[i].q, 0.0F);
    skeleton::DestroySkeletonPose(scratch, allocator);
    skeleton::DestroySkeletonPose(global, allocator);
    skeleton::DestroySkeletonPose(local, allocator);
}
