#include "Runtime/zevuvaz/human/Human.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::human;
using math::float4;
using math::trsX;

namespace
{
const float4 kHumanXYZ(1.0F, 1.0F, 1.0F, 0.0F);

float4 RandomQ(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
    return math::normalize(float4(unit(random), unit(random), unit(random), unit(random) + 2.0F));
}

trsX RandomX(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
    return trsX(float4(unit(random), unit(random), unit(random), 0.0F), RandomQ(random), math::float4_one());
}

HumanPose RandomPose(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
    HumanPose pose;
    pose.m_RootX = RandomX(random);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = RandomX(random);
    for (float& v : pose.m_DoFArray)
        v = unit(random);
    for (float& v : pose.m_LeftHandPose.m_DoFArray)
        v = unit(random);
    for (float& v : pose.m_RightHandPose.m_DoFArray)
        v = unit(random);
    for (float4& t : pose.m_TDoFArray)
        t = float4(unit(random), unit(random), unit(random), 0.0F);
    return pose;
}

void ExpectSameX(const trsX& expected, const trsX& actual, float tolerance)
{
    ExpectNear4(expected.t * kHumanXYZ, actual.t * kHumanXYZ, tolerance);
    ExpectNear4(expected.q, math::dot(expected.q, actual.q) < 0.0F ? -actual.q : actual.q, tolerance);
    ExpectNear4(expected.s * kHumanXYZ, actual.s * kHumanXYZ, tolerance);
}

void ExpectSamePose(const HumanPose& expected, const HumanPose& actual, float tolerance)
{
    ExpectSameX(expected.m_RootX, actual.m_RootX, tolerance);
    for (int g = 0; g < kLastGoal; ++g)
        ExpectSameX(expected.m_GoalArray[g].m_X, actual.m_GoalArray[g].m_X, tolerance);
    for (int i = 0; i < kLastDoF; ++i)
        EXPECT_NEAR(expected.m_DoFArray[i], actual.m_DoFArray[i], tolerance) << "muscle " << i;
    for (int i = 0; i < hand::s_DoFCount; ++i)
    {
        EXPECT_NEAR(expected.m_LeftHandPose.m_DoFArray[i], actual.m_LeftHandPose.m_DoFArray[i], tolerance);
        EXPECT_NEAR(expected.m_RightHandPose.m_DoFArray[i], actual.m_RightHandPose.m_DoFArray[i], tolerance);
    }
    for (int i = 0; i < kLastTDoF; ++i)
        ExpectNear4(expected.m_TDoFArray[i], actual.m_TDoFArray[i], tolerance);
}

class HumanTest : public ::testing::Test
{
protected:
    memory::ZevuvazAllocator m_Allocator{kMemAnimation};
};
}

TEST(HumanPoseArithmetic, MirrorTwiceRestoresThePose)
{
    const HumanPose original = RandomPose(1);
    HumanPose pose = original;
    HumanPoseMirror(pose, pose);
    EXPECT_NEAR(-original.m_RootX.t.v[0], pose.m_RootX.t.v[0], 0.0F);
    EXPECT_EQ(original.m_DoFArray[18], pose.m_DoFArray[26]);
    EXPECT_EQ(-original.m_DoFArray[1], pose.m_DoFArray[1]);
    EXPECT_EQ(original.m_LeftHandPose.m_DoFArray[3], pose.m_RightHandPose.m_DoFArray[3]);
    EXPECT_EQ(-original.m_TDoFArray[3].v[0], pose.m_TDoFArray[4].v[0]);
    HumanPoseMirror(pose, pose);
    ExpectSamePose(original, pose, 1e-5F);
}

TEST(HumanPoseArithmetic, MaskedCopyAndClear)
{
    const HumanPose source = RandomPose(2);
    HumanPose plain = RandomPose(3), masked = RandomPose(3);
    HumanPoseCopy(plain, source);
    HumanPoseCopy(masked, source, FullBodyMask());
    ExpectSamePose(plain, masked, 0.0F);

    HumanPose empty = RandomPose(4);
    HumanPoseCopy(empty, source, HumanPoseMask());
    ExpectSamePose(HumanPose(), empty, 0.0F);

    HumanPoseMask some;
    some.set(kMaskRootIndex);
    some.set(kMaskDoFStartIndex + 7);
    some.set(kMaskRightHand);
    HumanPose partial = RandomPose(5);
    HumanPoseCopy(partial, source, some);
    ExpectSameX(source.m_RootX, partial.m_RootX, 0.0F);
    ExpectSameX(trsX(), partial.m_GoalArray[2].m_X, 0.0F);
    EXPECT_EQ(source.m_DoFArray[7], partial.m_DoFArray[7]);
    EXPECT_EQ(0.0F, partial.m_DoFArray[8]);
    EXPECT_EQ(source.m_RightHandPose.m_DoFArray[5], partial.m_RightHandPose.m_DoFArray[5]);
    EXPECT_EQ(0.0F, partial.m_LeftHandPose.m_DoFArray[5]);
    EXPECT_TRUE(MaskHasLeftFootGoal(FullBodyMask()));
    EXPECT_FALSE(MaskHasRightFootGoal(some));
}

TEST(HumanPoseArithmetic, AddThenSubtractAndWeight)
{
    const HumanPose a = RandomPose(6), b = RandomPose(7);
    HumanPose sum, back;
    HumanPoseAdd(sum, a, b);
    HumanPoseSub(back, sum, a);  // the goals and root: a⁻¹ ∘ (a ∘ b) = b
    ExpectSameX(b.m_RootX, back.m_RootX, 1e-5F);
    EXPECT_NEAR(b.m_DoFArray[30], back.m_DoFArray[30], 1e-6F);
    HumanPose half;
    HumanPoseWeight(half, b, 0.5F);
    ExpectNear4(b.m_GoalArray[1].m_X.t * float4(0.5F), half.m_GoalArray[1].m_X.t, 1e-6F);
    EXPECT_NEAR(0.5F * b.m_DoFArray[3], half.m_DoFArray[3], 1e-7F);
}

TEST(HumanPoseArithmetic, BlendingOneNodeAtHalfWeightGoesHalfwayToTheIdentity)
{
    const HumanPose pose = RandomPose(8);
    HumanPose accumulator;
    HumanPoseBlendBegin(accumulator);
    HumanPoseBlendNode(accumulator, pose, 0.5F);
    HumanPoseBlendEnd(accumulator, 0.5F);
    const float4 q = pose.m_RootX.q;
    const float4 halfway = math::normalize(q + math::quatIdentity() * float4(q.v[3] < 0.0F ? -1.0F : 1.0F));
    ExpectNear4(halfway, accumulator.m_RootX.q, 1e-5F);
    ExpectNear4(pose.m_GoalArray[3].m_X.t * float4(0.5F), accumulator.m_GoalArray[3].m_X.t, 1e-6F);
    EXPECT_NEAR(0.5F * pose.m_DoFArray[40], accumulator.m_DoFArray[40], 1e-7F);
}

TEST(HumanPoseArithmetic, OverrideAndAdditiveLayers)
{
    const HumanPose base = RandomPose(9), layer = RandomPose(10);
    HumanPoseMask mask;
    mask.set(kMaskRootIndex);
    mask.set(kMaskDoFStartIndex + 2);
    HumanPose full = base;
    HumanPoseAddOverrideLayer(full, layer, 1.0F, mask);
    ExpectSameX(layer.m_RootX, full.m_RootX, 0.0F);
    EXPECT_EQ(layer.m_DoFArray[2], full.m_DoFArray[2]);
    EXPECT_EQ(base.m_DoFArray[3], full.m_DoFArray[3]);
    ExpectSameX(base.m_GoalArray[0].m_X, full.m_GoalArray[0].m_X, 0.0F);

    HumanPose none = base;
    HumanPoseAddOverrideLayer(none, layer, 0.0F, FullBodyMask());
    ExpectSamePose(base, none, 0.0F);
    HumanPose half = base;
    HumanPoseAddOverrideLayer(half, layer, 0.5F, FullBodyMask());
    EXPECT_NEAR(0.5F * (base.m_DoFArray[9] + layer.m_DoFArray[9]), half.m_DoFArray[9], 1e-6F);

    HumanPose additive = base;
    HumanPoseAddAdditiveLayer(additive, layer, 1.0F, FullBodyMask());
    ExpectSameX(math::mul(base.m_RootX, layer.m_RootX), additive.m_RootX, 1e-5F);
    EXPECT_NEAR(base.m_DoFArray[11] + layer.m_DoFArray[11], additive.m_DoFArray[11], 1e-6F);
}

TEST_F(HumanTest, MissingBonesFoldTheirMusclesIntoTheNeighbours)
{
    TestHumanoid noNeck(m_Allocator, kNeck);
    const HumanPose original = RandomPose(11);
    HumanPose pose = original;
    HumanPoseAdjustForMissingBones(noNeck.GetHuman(), pose);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0F, pose.m_DoFArray[6 + i]);
        EXPECT_FLOAT_EQ(original.m_DoFArray[9 + i] + original.m_DoFArray[6 + i], pose.m_DoFArray[9 + i]);
    }
    EXPECT_EQ(original.m_DoFArray[3], pose.m_DoFArray[3]);  // the chest is there

    TestHumanoid noShoulder(m_Allocator, kLeftShoulder);
    pose = original;
    HumanPoseAdjustForMissingBones(noShoulder.GetHuman(), pose);
    EXPECT_FLOAT_EQ(original.m_DoFArray[36] + 0.15F * original.m_DoFArray[34], pose.m_DoFArray[36]);
    EXPECT_FLOAT_EQ(original.m_DoFArray[37] + 0.28125F * original.m_DoFArray[35], pose.m_DoFArray[37]);
    EXPECT_EQ(0.0F, pose.m_DoFArray[34]);
    EXPECT_EQ(0.0F, pose.m_DoFArray[35]);
    EXPECT_EQ(original.m_DoFArray[43], pose.m_DoFArray[43]);
}

TEST_F(HumanTest, RootXformOfTheTPoseIsTheMassCentreWithTheReferenceOrientation)
{
    TestHumanoid humanoid(m_Allocator);
    const Human& human = humanoid.GetHuman();
    const skeleton::SkeletonPose& global = humanoid.ReferenceGlobal();
    auto p = [&](int bone) { return global.m_Transforms[humanoid.Node(bone)].t * kHumanXYZ; };
    // The left lower arm's centre lies between the upper arm and the hand.
    ExpectNear4((p(kLeftUpperArm) + p(kLeftHand)) * float4(0.5F), HumanComputeBoneMassCenter(human, global, kLeftLowerArm), 1e-6F);
    ExpectNear4((p(kRightLowerArm) + p(kRightHand)) * float4(0.5F), HumanComputeBoneMassCenter(human, global, kRightLowerArm), 1e-6F);

    float4 sum = math::float4_zero();
    float mass = 0.0F;
    for (int bone = 0; bone < kLastBone; ++bone)
    {
        sum += HumanComputeBoneMassCenter(human, global, bone) * float4(human.m_BoneMass[bone]);
        mass += human.m_BoneMass[bone];
    }
    const trsX root = HumanComputeRootXform(human, global);
    ExpectNear4(sum / float4(mass), root.t * kHumanXYZ, 1e-5F);
    ExpectNear4(math::quatIdentity(), root.q, 1e-5F);

    for (float& m : humanoid.GetHuman().m_BoneMass)
        m = 0.0F;
    ExpectNear4(p(kHips), HumanComputeRootXform(human, global).t * kHumanXYZ, 0.0F);
}

TEST_F(HumanTest, ZeroMusclesReproduceTheReferencePose)
{
    TestHumanoid humanoid(m_Allocator);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose<trsX>(humanoid.Skeleton(), m_Allocator);
    skeleton::SkeletonPoseCopy(humanoid.ReferencePose(), *local);
    for (uint32_t i = 0; i < local->m_NodeCount; ++i)
        local->m_Transforms[i].q = float4(0.3F, 0.1F, 0.0F, 0.9F);  // anything: the muscles overwrite it
    local->m_Transforms[0].q = math::quatIdentity();
    local->m_Transforms[humanoid.Node(kHips)].q = math::quatIdentity();
    Human2SkeletonPose(humanoid.GetHuman(), HumanPose(), *local);
    for (uint32_t i = 0; i < local->m_NodeCount; ++i)
        ExpectNear4(humanoid.ReferencePose().m_Transforms[i].q, local->m_Transforms[i].q, 1e-6F);

    HumanPose pose;
    pose.m_DoFArray[39] = 0.5F;                  // left forearm stretch: 30° about Z
    pose.m_LeftHandPose.m_DoFArray[1 * 4 + 0] = 1.0F;  // index proximal stretched: 60° about Z
    Human2SkeletonPose(humanoid.GetHuman(), pose, *local);
    const float4 z30(0.0F, 0.0F, std::sin(0.2617994F), std::cos(0.2617994F));
    ExpectNear4(z30, local->m_Transforms[humanoid.Node(kLeftLowerArm)].q, 1e-3F);
    const int32_t indexProximal = humanoid.GetHuman().m_LeftHandRig->m_PhalangeNodeIndex[3];
    ExpectNear4(float4(0.0F, 0.0F, 0.5F, 0.8660254F), local->m_Transforms[indexProximal].q, 1e-3F);
    skeleton::DestroySkeletonPose(local, m_Allocator);
}

TEST(HumanNames, OutOfRangeIndicesGiveAnEmptyName)
{
    EXPECT_STREQ("Hips", BoneName(0));
    EXPECT_STREQ("", BoneName(kLastBone));
    EXPECT_STREQ("", MuscleName(kLastDoF));
    EXPECT_STREQ("", hand::FingerName(hand::kLastFinger));
    EXPECT_STREQ("", hand::PhalangeName(7));
    EXPECT_STREQ("", hand::FingerDoFName(4));
    EXPECT_EQ(-1, BoneFromTDoF(7));
    EXPECT_EQ(-1, BoneFromTDoF(-1));
}
