#include "Runtime/zevuvaz/animation/Avatar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/zevuvaz/human/HumanRetarget.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using math::float4;
using math::trsX;

namespace
{
const float kPi = 3.14159265F;
const float4 kUp(0.0F, 1.0F, 0.0F, 0.0F);

// One avatar's records, freed through the allocator that made them.
struct AvatarRecords
{
    AvatarRecords(memory::CountingAllocator& a, const AvatarConstant* c, bool hierarchy = true, bool needsMotion = false)
        : alloc(a), constant(c)
    {
        binding.avatar = c;
        input = CreateAvatarInput(*c, a);
        memory = CreateAvatarMemory(*c, a);
        workspace = CreateAvatarWorkspace(*c, a);
        output = CreateAvatarOutput(*c, hierarchy, needsMotion, a);
        if (output->m_MotionOutput != nullptr)
            MotionOutputClear(*output->m_MotionOutput);
    }
    ~AvatarRecords()
    {
        DestroyAvatarInput(input, alloc);
        DestroyAvatarMemory(memory, alloc);
        DestroyAvatarWorkspace(workspace, alloc);
        DestroyAvatarOutput(output, alloc);
    }
    void DX() { EvaluateAvatarDX(binding, *input, *memory, *workspace, *output); }
    void X() { EvaluateAvatarX(*constant, *input, *output, *memory, *workspace); }

    memory::CountingAllocator& alloc;
    const AvatarConstant* constant;
    ControllerBindingConstant binding;
    AvatarInput* input;
    AvatarMemory* memory;
    AvatarWorkspace* workspace;
    AvatarOutput* output;
};

class AvatarTest : public testing::Test
{
protected:
    AvatarTest() : humanoid(alloc)
    {
        human = CreateAvatarConstant(&humanoid.Skeleton(), &humanoid.ReferencePose(), &humanoid.ReferencePose(),
                                     &humanoid.GetHuman(), nullptr, -1, trsX(), alloc);
        generic = CreateAvatarConstant(&humanoid.Skeleton(), &humanoid.ReferencePose(), &humanoid.ReferencePose(), nullptr,
                                       nullptr, -1, trsX(), alloc);
    }
    ~AvatarTest() override
    {
        DestroyAvatarConstant(human, alloc);
        DestroyAvatarConstant(generic, alloc);
    }

    memory::CountingAllocator alloc;
    human::TestHumanoid humanoid;
    AvatarConstant* human = nullptr;
    AvatarConstant* generic = nullptr;
};

void SetStep(MotionOutput& motion, float dt, float4 delta)
{
    motion.m_DeltaTime = dt;
    MotionOutputSetDeltaPosition(motion, delta);
}
}

TEST_F(AvatarTest, AGenericAvatarMovesOnlyByItsRootMotionUnscaled)
{
    AvatarRecords r(alloc, generic, true, true);
    ASSERT_NE(nullptr, r.output->m_MotionOutput);
    SetStep(*r.output->m_MotionOutput, 1.0F, float4(0.0F, 0.0F, 1.0F, 0.0F));
    r.memory->m_AvatarX.q = AxisAngleQuat(kUp, kPi / 2.0F);
    r.memory->m_AvatarX.s = float4(2.0F, 2.0F, 2.0F, 1.0F);
    const AvatarMemory before = *r.memory;
    r.DX();
    EvaluateAvatarRetarget(*generic, *r.input, *r.output, *r.memory, *r.workspace, true);
    EvaluateAvatarIK(*generic, *r.input, *r.output, *r.memory, *r.workspace, true);
    EvaluateAvatarEnd(*generic, *r.input, *r.output, *r.memory, *r.workspace);
    EXPECT_EQ(0, std::memcmp(&before, r.memory, offsetof(AvatarMemory, m_PivotWeight) + sizeof(float)));
    r.X();
    ExpectNear4(float4(2.0F, 0.0F, 0.0F, 0.0F), r.memory->m_AvatarX.t, 1e-5F);
}

TEST_F(AvatarTest, StandingFeetPivotMidwayAndTheHumanScaleMovesThePrediction)
{
    AvatarRecords r(alloc, human);
    human::HumanPose& pose = *r.output->m_HumanPoseOutput;
    pose.m_GoalArray[human::kLeftFootGoal].m_X.t = float4(0.2F, 0.0F, 0.0F, 0.0F);
    pose.m_GoalArray[human::kRightFootGoal].m_X.t = float4(-0.2F, 0.0F, 0.4F, 0.0F);
    r.output->m_MotionOutput->m_PivotWeight = 1.0F;
    r.DX();  // delta time 0: no foot speeds
    EXPECT_EQ(0.5F, r.memory->m_PivotWeight);
    ExpectNear4(float4(0.0F, 0.0F, 0.2F, 0.0F), r.memory->m_Pivot, 1e-6F);

    humanoid.GetHuman().m_HumanScale = 2.0F;
    SetStep(*r.output->m_MotionOutput, 0.5F, float4(0.0F, 0.0F, 1.0F, 0.0F));
    r.DX();
    ExpectNear4(float4(0.0F, 0.0F, 2.0F, 0.0F), r.workspace->m_AvatarPosition, 1e-5F);
    r.X();
    ExpectNear4(float4(0.0F, 0.0F, 2.0F, 0.0F), r.memory->m_AvatarX.t, 1e-5F);
}

TEST_F(AvatarTest, SlowFeetStayWhereTheyWereAndTheFirstStepOnlySpacesThem)
{
    AvatarRecords r(alloc, human);
    human::Human& h = humanoid.GetHuman();
    h.m_FeetSpacing = 0.0F;
    r.input->m_StabilizeFeet = true;
    r.input->m_DeltaTime = 0.1F;
    r.memory->m_FirstEval = false;
    const trsX last(float4(0.1F, 0.0F, 0.3F, 0.0F), AxisAngleQuat(kUp, 0.2F), math::float4_one());
    r.memory->m_LeftFootX = last;
    human::HumanGoal& goal = r.output->m_HumanPoseOutput->m_GoalArray[human::kLeftFootGoal];
    goal.m_X = trsX(float4(0.105F, 0.0F, 0.3F, 0.0F), AxisAngleQuat(kUp, 0.21F), math::float4_one());
    r.output->m_MotionOutput->m_FootSpeeds = float4(0.04F, 0.1F, 0.0F, 0.0F);  // 0.05 m/s of the body is none
    r.workspace->m_AvatarRotation = math::quatIdentity();
    SetIKOnFeet(true, *human, *r.input, *r.memory, *r.workspace, *r.output);
    ExpectNear4(last.t, goal.m_X.t, 1e-6F);
    ExpectNear4(last.q, goal.m_X.q, 1e-6F);
    EXPECT_EQ(1.0F, goal.m_WeightT);
    EXPECT_EQ(1.0F, goal.m_WeightR);

    // A fast foot follows its goal.
    r.output->m_MotionOutput->m_FootSpeeds = float4(5.0F, 5.0F, 0.0F, 0.0F);
    goal.m_X = trsX(float4(0.2F, 0.0F, 0.3F, 0.0F), AxisAngleQuat(kUp, 0.3F), math::float4_one());
    SetIKOnFeet(true, *human, *r.input, *r.memory, *r.workspace, *r.output);
    ExpectNear4(float4(0.2F, 0.0F, 0.3F, 0.0F), goal.m_X.t, 1e-5F);

    // A zero step after the first leaves the feet finite.
    r.input->m_DeltaTime = 0.0F;
    SetIKOnFeet(true, *human, *r.input, *r.memory, *r.workspace, *r.output);
    EXPECT_FALSE(std::isnan(goal.m_X.t[0]));

    // The first evaluation: no stabilisation, the feet spacing still applies.
    h.m_FeetSpacing = 0.1F;
    h.m_HumanScale = 1.0F;
    r.memory->m_FirstEval = true;
    r.input->m_DeltaTime = 0.1F;
    r.memory->m_AvatarX.s = float4(2.0F, 2.0F, 2.0F, 1.0F);
    goal.m_X = trsX(float4(0.5F, 0.0F, 0.0F, 0.0F), AxisAngleQuat(kUp, kPi / 2.0F), math::float4_one());
    SetIKOnFeet(true, *human, *r.input, *r.memory, *r.workspace, *r.output);
    // (0, 0, -0.1) turned 90° about +Y is (-0.1, 0, 0), doubled by the avatar's scale.
    ExpectNear4(float4(0.3F, 0.0F, 0.0F, 0.0F), goal.m_X.t, 1e-5F);
}

TEST_F(AvatarTest, OutputsHoldWhatTheAvatarNeeds)
{
    AvatarConstant* rootMotion = CreateAvatarConstant(&humanoid.Skeleton(), &humanoid.ReferencePose(), &humanoid.ReferencePose(),
                                                      nullptr, &humanoid.Skeleton(), 3, trsX(), alloc);
    ASSERT_EQ((uint32_t)human::TestHumanoid::kNodeCount, rootMotion->m_RootMotionSkeletonIndexCount);
    EXPECT_EQ(3, rootMotion->m_RootMotionSkeletonIndexArray[3]);
    EXPECT_EQ((uint32_t)human::TestHumanoid::kNodeCount, human->m_HumanSkeletonIndexCount);
    EXPECT_EQ(5, human->m_HumanSkeletonReverseIndexArray[5]);
    struct Case
    {
        const char* name;
        const AvatarConstant* constant;
        bool hierarchy, needsMotion;
        bool local, global, motion, poses;
    };
    const Case cases[] = {
        {"human with a hierarchy", human, true, false, true, false, true, true},
        {"human without", human, false, false, false, true, true, true},
        {"generic", generic, true, false, false, false, false, false},
        {"generic without a hierarchy", generic, false, false, false, true, false, false},
        {"generic needing motion", generic, true, true, false, false, true, false},
        {"root-motion node", rootMotion, true, false, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarOutput* o = CreateAvatarOutput(*c.constant, c.hierarchy, c.needsMotion, alloc);
        ASSERT_NE(nullptr, o);
        EXPECT_EQ(c.local, o->m_SkeletonPoseOutput != nullptr);
        EXPECT_EQ(c.global, o->m_SkeletonPoseAffineOutput != nullptr);
        EXPECT_EQ(c.motion, o->m_MotionOutput != nullptr);
        EXPECT_EQ(c.poses, o->m_HumanPoseOutput != nullptr && o->m_HumanPoseBaseOutput != nullptr);
        if (o->m_MotionOutput != nullptr)
        {
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(o->m_MotionOutput) % 16);
        }
        DestroyAvatarOutput(o, alloc);
    }
    DestroyAvatarConstant(rootMotion, alloc);
    AvatarWorkspace* w = CreateAvatarWorkspace(*generic, alloc);
    EXPECT_EQ(nullptr, w->m_BodySkeletonPoseLocal);
    DestroyAvatarWorkspace(w, alloc);
}

TEST_F(AvatarTest, EndWritesTheSamePoseAsTransformsAndAsMatrices)
{
    AvatarRecords local(alloc, human, true), affine(alloc, human, false);
    for (AvatarRecords* r : {&local, &affine})
    {
        human::HumanPose& pose = *r->output->m_HumanPoseOutput;
        human::HumanPoseClear(pose);
        for (int32_t i = 0; i < human::kLastDoF; ++i)
            pose.m_DoFArray[i] = 0.3F * std::sin((float)i);
        pose.m_RootX = trsX(float4(0.1F, 1.0F, 0.2F, 0.0F), AxisAngleQuat(kUp, 0.4F), math::float4_one());
        human::HumanPoseCopy(*r->output->m_HumanPoseBaseOutput, pose, false);
        r->memory->m_AvatarX = trsX(float4(3.0F, 0.0F, -1.0F, 0.0F), AxisAngleQuat(kUp, 1.0F), float4(1.5F, 1.5F, 1.5F, 1.0F));
        EvaluateAvatarRetarget(*human, *r->input, *r->output, *r->memory, *r->workspace, true);
        EvaluateAvatarIK(*human, *r->input, *r->output, *r->memory, *r->workspace, false);
        EvaluateAvatarEnd(*human, *r->input, *r->output, *r->memory, *r->workspace);
    }
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<trsX>(humanoid.Skeleton(), alloc);
    skeleton::SkeletonPoseAffine* globalAffine = skeleton::CreateSkeletonPose<math::affineX>(humanoid.Skeleton(), alloc);
    skeleton::SkeletonPoseComputeGlobal(humanoid.Skeleton(), *local.output->m_SkeletonPoseOutput, *global);
    skeleton::SkeletonPoseComputeGlobal(humanoid.Skeleton(), *affine.output->m_SkeletonPoseAffineOutput, *globalAffine);
    ExpectNear4(float4(3.0F, 0.0F, -1.0F, 0.0F), local.output->m_SkeletonPoseOutput->m_Transforms[0].t, 0.0F);
    for (uint32_t n = 0; n < global->m_NodeCount; ++n)
    {
        const math::affineX a = math::toAffine(global->m_Transforms[n]);
        const math::affineX& b = globalAffine->m_Transforms[n];
        SCOPED_TRACE(n);
        ExpectNear4(a.c0, b.c0, 1e-5F);
        ExpectNear4(a.c1, b.c1, 1e-5F);
        ExpectNear4(a.c2, b.c2, 1e-5F);
        ExpectNear4(a.t, b.t, 1e-4F);
    }
    skeleton::DestroySkeletonPose(global, alloc);
    skeleton::DestroySkeletonPose(globalAffine, alloc);
}

TEST(AvatarMemoryBlob, TransformsAre16AlignedAndReadBackEqualSwappedToo)
{
    AvatarMemory m;
    m.m_AvatarX = trsX(float4(1.0F, 2.0F, 3.0F, 0.0F), math::normalize(float4(0.1F, 0.2F, 0.3F, 0.9F)), float4(2.0F));
    m.m_RightFootX.t = float4(-1.0F, 0.5F, 0.25F, 0.0F);
    m.m_Pivot = float4(4.0F, 5.0F, 6.0F, 7.0F);
    m.m_PivotWeight = 0.75F;
    m.m_FirstEval = false;
    m.m_SkeletonPoseOutputReady = true;
    for (uint32_t flags : {0u, (uint32_t)kSwapEndianess})
    {
        BlobWrite::container_type blob(kMemDefault);
        BlobWrite writer(blob, flags, -2);
        writer.Transfer(m, "Base");
        ASSERT_GE(blob.size(), 3u * 48 + 16 + 4 + 2);
        ASSERT_LE(blob.size(), 256u);
        alignas(16) unsigned char moved[256] = {};
        std::memcpy(moved, blob.data(), blob.size());
        if (flags != 0)
            for (size_t at = 0; at < 164; at += 4)
                SwapEndianBytes(*reinterpret_cast<uint32_t*>(moved + at));
        const AvatarMemory& back = *reinterpret_cast<const AvatarMemory*>(moved);
        SCOPED_TRACE(flags);
        ExpectNear4(m.m_AvatarX.q, back.m_AvatarX.q, 0.0F);
        ExpectNear4(m.m_AvatarX.s, back.m_AvatarX.s, 0.0F);
        ExpectNear4(m.m_RightFootX.t, back.m_RightFootX.t, 0.0F);
        ExpectNear4(m.m_Pivot, back.m_Pivot, 0.0F);
        EXPECT_EQ(0.75F, back.m_PivotWeight);
        EXPECT_FALSE(back.m_FirstEval);
        EXPECT_TRUE(back.m_SkeletonPoseOutputReady);
        EXPECT_EQ(offsetof(AvatarMemory, m_Pivot), 144u);
    }
}

TEST_F(AvatarTest, TheConstantsBlobHoldsTheSkeletonsPosesHumanAndIndexListsSwappedToo)
{
    // 32-bit offset pointers, as a 32-bit player stores them: every array
    // and record lands where the layout rules put it.
    const BuildTargetPlatform kTarget32 = 5;
    ASSERT_FALSE(IsBuildTarget64BitBlob(kTarget32));
    for (BuildTargetPlatform target : {(BuildTargetPlatform)-2, kTarget32})
    {
        BlobWrite::container_type plain(kMemDefault), swapped(kMemDefault);
        BlobWrite(plain, 0, target).Transfer(*human, "Base");
        BlobWrite(swapped, kSwapEndianess, target).Transfer(*human, "Base");
        ASSERT_EQ(plain.size(), swapped.size());
        size_t size = 0, alignment = 0;
        BlobSize::Compute(*human, IsBuildTarget64BitBlob(target), size, alignment);
        EXPECT_EQ(16u, alignment);
        if (target != -2)
        {
            // Swapped, the human index list's ints keep their places, each one's bytes reversed.
            const uint32_t count = human->m_HumanSkeletonIndexCount;
            ASSERT_GT(count, 2u);
            size_t at = 0;
            for (; at + 4 * count <= plain.size(); at += 4)
                if (std::memcmp(plain.data() + at, human->m_HumanSkeletonIndexArray.Get(), 4 * count) == 0)
                    break;
            ASSERT_LE(at + 4 * count, plain.size()) << "the human index list is not stored as consecutive ints";
            for (uint32_t i = 0; i < count; ++i)
            {
                int32_t value;
                std::memcpy(&value, swapped.data() + at + 4 * i, 4);
                SwapEndianBytes(value);
                EXPECT_EQ(human->m_HumanSkeletonIndexArray[i], value);
            }
            continue;
        }
        // The running player's form moves with a byte copy and reads back equal.
        std::vector<float4> storage(plain.size() / sizeof(float4) + 1);
        std::memcpy(storage.data(), plain.data(), plain.size());
        const AvatarConstant& back = *reinterpret_cast<const AvatarConstant*>(storage.data());
        ASSERT_FALSE(back.m_AvatarSkeleton.IsNull());
        const skeleton::Skeleton& skeleton = humanoid.Skeleton();
        ASSERT_EQ(skeleton.m_NodeCount, back.m_AvatarSkeleton->m_NodeCount);
        for (uint32_t n = 0; n < skeleton.m_NodeCount; ++n)
        {
            EXPECT_EQ(skeleton.m_Nodes[n].m_Parent, back.m_AvatarSkeleton->m_Nodes[n].m_Parent);
            EXPECT_EQ(skeleton.m_NodeIDs[n], back.m_AvatarSkeleton->m_NodeIDs[n]);
            ExpectNear4(humanoid.ReferencePose().m_Transforms[n].q, back.m_AvatarSkeletonPose->m_Transforms[n].q, 0.0F);
            EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[n], back.m_HumanSkeletonReverseIndexArray[n]);
        }
        EXPECT_TRUE(skeleton::SkeletonIsValid(*back.m_AvatarSkeleton));
        EXPECT_EQ(skeleton.m_AxesCount, back.m_AvatarSkeleton->m_AxesCount);
        ASSERT_GT(skeleton.m_AxesCount, 0u);
        ExpectNear4(skeleton.m_Axes[0].m_MaxLimit, back.m_AvatarSkeleton->m_Axes[0].m_MaxLimit, 0.0F);
        ASSERT_TRUE(back.isHuman());
        const human::Human& h = humanoid.GetHuman();
        EXPECT_EQ(0, std::memcmp(h.m_BoneNodeIndex, back.m_Human->m_BoneNodeIndex, sizeof h.m_BoneNodeIndex));
        EXPECT_EQ(h.m_FeetSpacing, back.m_Human->m_FeetSpacing);
        EXPECT_EQ(h.m_TDoFPresent, back.m_Human->m_TDoFPresent);
        ASSERT_FALSE(back.m_Human->m_LeftHandRig.IsNull());
        EXPECT_EQ(h.m_LeftHandRig->m_PhalangeNodeIndex[4], back.m_Human->m_LeftHandRig->m_PhalangeNodeIndex[4]);
        EXPECT_EQ(human->m_HumanSkeletonIndexCount, back.m_HumanSkeletonIndexCount);
        EXPECT_EQ(-1, back.m_RootMotionBoneIndex);
        EXPECT_EQ(0u, back.m_RootMotionSkeletonIndexCount);
        EXPECT_TRUE(back.m_RootMotionSkeletonIndexArray.IsNull());
    }
}

TEST(AvatarConstantClass, OlderStoredFieldNamesReadAsTheSkeletonAndItsPose)
{
    AvatarConstant::InitializeClass();
    const struct
    {
        const char* field;
        const char* old;
    } renames[] = {{"m_AvatarSkeleton", "m_Skeleton"}, {"m_AvatarSkeletonPose", "m_SkeletonPose"}};
    for (const auto& rename : renames)
    {
        const AllowNameConversions::OldNames* old =
            GetAllowNameConversions(&GetGlobalAllowNameConversions(), "AvatarConstant", rename.field);
        ASSERT_NE(nullptr, old) << rename.field;
        EXPECT_EQ(1u, old->count(rename.old)) << rename.field;
    }
}

TEST_F(AvatarTest, ARetargetedHandReachesItsGoalThroughIKAndEnd)
{
    AvatarRecords r(alloc, human, true);
    human::HumanPose& pose = *r.output->m_HumanPoseOutput;
    human::HumanPoseClear(pose);
    pose.m_RootX = humanoid.GetHuman().m_ReferenceBodyX;
    human::HumanPoseCopy(*r.output->m_HumanPoseBaseOutput, pose, false);
    EvaluateAvatarRetarget(*human, *r.input, *r.output, *r.memory, *r.workspace, true);

    // As an IK callback would: the left hand a little lower and forward of where it is.
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<trsX>(humanoid.Skeleton(), alloc);
    r.workspace->m_BodySkeletonPoseLocal->m_Transforms[0] = pose.m_RootX;
    skeleton::SkeletonPoseComputeGlobal(humanoid.Skeleton(), *r.workspace->m_BodySkeletonPoseLocal, *global);
    human::HumanGoal& hand = pose.m_GoalArray[human::kLeftHandGoal];
    // Towards the shoulder (the T-pose arm is straight), then down and forward.
    const float4 handAt = global->m_Transforms[humanoid.Node(human::kLeftHand)].t;
    const float4 shoulder = global->m_Transforms[humanoid.Node(human::kLeftUpperArm)].t;
    const float4 target = handAt + float4(0.2F) * (shoulder - handAt) + float4(0.0F, -0.1F, 0.08F, 0.0F);
    hand.m_X.t = target;
    hand.m_WeightT = 1.0F;
    EvaluateAvatarIK(*human, *r.input, *r.output, *r.memory, *r.workspace, false);
    EXPECT_EQ(0.0F, hand.m_WeightT);  // cleared once solved
    EvaluateAvatarEnd(*human, *r.input, *r.output, *r.memory, *r.workspace);

    skeleton::SkeletonPoseComputeGlobal(humanoid.Skeleton(), *r.output->m_SkeletonPoseOutput, *global);
    ExpectNear4(target, global->m_Transforms[humanoid.Node(human::kLeftHand)].t, 1e-3F);
    skeleton::DestroySkeletonPose(global, alloc);
}

TEST(AnimationNodeState, HoldsWhatItsFlagsAskForAndCopiesUnderTheMask)
{
    memory::CountingAllocator alloc;
    ValueArrayConstant* layout = CreateValueArrayConstant(kValueFloat, 3, alloc);
    struct Case
    {
        bool motion, human, noBase;
        bool hasMotion, hasPose, hasBase;
    };
    for (const Case& c : {Case{false, false, false, false, false, false}, Case{true, false, false, true, false, false},
                          Case{false, true, false, true, true, true}, Case{false, true, true, true, true, false}})
    {
        AnimationNodeState* s = CreateAnimationNodeState(layout, c.motion, c.human, c.noBase, alloc);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(3u, s->m_Values->m_FloatCount);
        EXPECT_EQ(c.hasMotion, s->m_MotionOutput != nullptr);
        EXPECT_EQ(c.hasPose, s->m_HumanPose != nullptr);
        EXPECT_EQ(c.hasBase, s->m_HumanPoseBase != nullptr);
        DestroyAnimationNodeState(s, alloc);
    }
    AnimationNodeState* a = CreateAnimationNodeState(layout, true, true, false, alloc);
    AnimationNodeState* b = CreateAnimationNodeState(layout, true, true, true, alloc);
    a->m_Values->m_FloatValues[2] = 4.0F;
    a->m_Mask->m_FloatValues[2] = true;
    MotionOutputClear(*a->m_MotionOutput);
    MotionOutputClear(*b->m_MotionOutput);
    a->m_MotionOutput->m_Velocity = float4(1.0F, 2.0F, 3.0F, 0.0F);
    a->m_HumanPose->m_DoFArray[5] = 0.5F;
    CopyAnimationNodeState(*a, *b, true, true, human::FullBodyMask());
    EXPECT_EQ(4.0F, b->m_Values->m_FloatValues[2]);
    EXPECT_TRUE(b->m_Mask->m_FloatValues[2]);
    ExpectNear4(float4(1.0F, 2.0F, 3.0F, 0.0F), b->m_MotionOutput->m_Velocity, 0.0F);
    EXPECT_EQ(0.5F, b->m_HumanPose->m_DoFArray[5]);
    DestroyAnimationNodeState(a, alloc);
    DestroyAnimationNodeState(b, alloc);
    DestroyValueArrayConstant(layout, alloc);
    EXPECT_EQ(0u, alloc.Live());
}

namespace
{
// A layout of one position, two quaternions, one scale, two floats and two integers.
ValueArrayConstant* MixedLayout(memory::Allocator& alloc)
{
    ValueArrayConstant* layout = CreateValueArrayConstant(kValueFloat, 8, alloc);
    const uint32_t types[8] = {kValuePosition, kValueQuaternion, kValueQuaternion, kValueScale, kValueFloat, kValueFloat, kValueInt, kValueInt};
    const uint32_t indices[8] = {0, 0, 1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
    {
        layout->m_ValueArray[i].m_Type = types[i];
        layout->m_ValueArray[i].m_Index = indices[i];
    }
    return layout;
}
}

TEST(AvatarValues, ValuesFromClipFeedAnimatedValuesAndDefaultTheRest)
{
    memory::CountingAllocator alloc;
    ValueArrayConstant* layout = MixedLayout(alloc);
    ValueArray* defaults = CreateValueArray(layout, alloc);
    ValueArray* values = CreateValueArray(layout, alloc);
    ValueArrayMask* mask = CreateValueArrayMask(layout, alloc);
    defaults->m_FloatValues[1] = 7.0F;
    defaults->m_IntValues[1] = 99;
    defaults->m_QuaternionValues[1] = AxisAngleQuat(kUp, 0.3F);

    // Curves: position 0-2, Euler 3-5 (degrees), scale 6-8, float 9, object reference 10.
    const float curves[11] = {1.0F, 2.0F, 3.0F, 0.0F, 90.0F, 0.0F, 2.0F, 2.0F, 2.0F, 0.25F, 2.7F};
    const int16_t positions[1] = {0}, quaternions[2] = {-1, -1}, euler[2] = {3, -1}, orders[2] = {0, 0}, scales[1] = {6};
    const int16_t floats[2] = {9, -1}, ints[2] = {10, -1};
    const int32_t objects[4] = {100, 101, 102, 103};
    ClipBindings b;
    b.m_PositionIndex = positions;
    b.m_QuaternionIndex = quaternions;
    b.m_EulerIndex = euler;
    b.m_EulerOrder = orders;
    b.m_ScaleIndex = scales;
    b.m_FloatIndex = floats;
    b.m_IntIndex = ints;
    b.m_PPtrCurveMapping = objects;
    b.m_PPtrCurveMappingCount = 4;
    ClipMuscleConstant constant;
    ValuesFromClip(*defaults, constant, curves, 11, b, (int32_t)sizeof(int32_t), *values, *mask, false);
    ExpectNear4(float4(1.0F, 2.0F, 3.0F, 0.0F), values->m_PositionValues[0], 0.0F);
    ExpectNear4(AxisAngleQuat(kUp, kPi / 2.0F), SameHemisphere(AxisAngleQuat(kUp, kPi / 2.0F), values->m_QuaternionValues[0]), 1e-3F);
    ExpectNear4(defaults->m_QuaternionValues[1], values->m_QuaternionValues[1], 0.0F);
    ExpectNear4(float4(2.0F, 2.0F, 2.0F, 1.0F), values->m_ScaleValues[0], 0.0F);
    EXPECT_EQ(0.25F, values->m_FloatValues[0]);
    EXPECT_EQ(7.0F, values->m_FloatValues[1]);
    EXPECT_EQ(102, values->m_IntValues[0]);
    EXPECT_EQ(99, values->m_IntValues[1]);
    EXPECT_TRUE(mask->m_QuaternionValues[0]);
    EXPECT_FALSE(mask->m_QuaternionValues[1]);
    EXPECT_FALSE(mask->m_FloatValues[1]);
    // The other mask value marks defaulted values as written.
    ValuesFromClip(*defaults, constant, curves, 11, b, (int32_t)sizeof(int32_t), *values, *mask, true);
    EXPECT_TRUE(mask->m_FloatValues[1]);

    // An object-reference value outside the mapping keeps the default.
    for (float outside : {4.0F, -1.0F, std::nanf("")})
    {
        float bad[11];
        std::memcpy(bad, curves, sizeof(bad));
        bad[10] = outside;
        defaults->m_IntValues[0] = -5;
        ValuesFromClip(*defaults, constant, bad, 11, b, (int32_t)sizeof(int32_t), *values, *mask, false);
        EXPECT_EQ(-5, values->m_IntValues[0]) << outside;
    }

    // Deltas: start, stop and the reference (the start without a reference pose).
    std::vector<ValueDelta> deltas(11);
    for (int i = 0; i < 11; ++i)
        deltas[i] = ValueDelta{(float)i, 10.0F + (float)i};
    constant.m_ValueArrayDeltaCount = 11;
    constant.m_ValueArrayDelta.Set(deltas.data());
    ValueArray* start = CreateValueArray(layout, alloc);
    ValueArray* stop = CreateValueArray(layout, alloc);
    ValueArray* reference = CreateValueArray(layout, alloc);
    SetValueMask(mask, true);
    DeltasFromClip(constant, b, *mask, *start, *stop, *reference);
    ExpectNear4(float4(0.0F, 1.0F, 2.0F, 0.0F), start->m_PositionValues[0], 0.0F);
    ExpectNear4(float4(10.0F, 11.0F, 12.0F, 0.0F), stop->m_PositionValues[0], 0.0F);
    ExpectNear4(start->m_PositionValues[0], reference->m_PositionValues[0], 0.0F);
    EXPECT_EQ(19.0F, stop->m_FloatValues[0]);
    EXPECT_EQ(0, start->m_IntValues[0]);  // integers are left alone
    std::vector<float> pose(11, -3.0F);
    constant.m_ValueArrayReferencePoseCount = 11;
    constant.m_ValueArrayReferencePose.Set(pose.data());
    DeltasFromClip(constant, b, *mask, *start, *stop, *reference);
    EXPECT_EQ(-3.0F, reference->m_FloatValues[0]);
    ExpectNear4(float4(6.0F, 7.0F, 8.0F, 1.0F), start->m_ScaleValues[0], 0.0F);

    for (ValueArray* v : {defaults, values, start, stop, reference})
        DestroyValueArray(v, alloc);
    DestroyValueArrayMask(mask, alloc);
    DestroyValueArrayConstant(layout, alloc);
}

TEST_F(AvatarTest, ValuesAndSkeletonPosesRoundTripThroughATQSMap)
{
    const skeleton::Skeleton& s = humanoid.Skeleton();
    const uint32_t n = s.m_NodeCount;
    ValueArrayConstant* layout = CreateValueArrayConstant(kValuePosition, 3 * n, alloc);
    std::vector<SkeletonTQSMap> map(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        layout->m_ValueArray[i] = ValueConstant{0, 0, kValuePosition, i};
        layout->m_ValueArray[n + i] = ValueConstant{0, 0, kValueQuaternion, i};
        // Odd nodes keep the default scale.
        layout->m_ValueArray[2 * n + i] = ValueConstant{0, 0, kValueScale, i};
        map[i] = SkeletonTQSMap{(int32_t)i, (int32_t)i, i % 2 == 0 ? (int32_t)i : -1};
    }
    ValueArray* values = CreateValueArray(layout, alloc);
    ValueArray* back = CreateValueArray(layout, alloc);
    for (uint32_t i = 0; i < n; ++i)
    {
        values->m_PositionValues[i] = float4(0.1F * (float)i, 1.0F, -0.2F * (float)i, 0.0F);
        values->m_QuaternionValues[i] = AxisAngleQuat(kUp, 0.05F * (float)i);
        values->m_ScaleValues[i] = float4(1.0F + 0.01F * (float)i);
    }
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose<trsX>(s, alloc);
    const int32_t hand = humanoid.Node(human::kLeftHand);
    SkeletonPoseFromValue(s, humanoid.ReferencePose(), *values, map.data(), nullptr, *pose, hand, -1);
    // The chain from the hand to the root came from the values, the rest stays.
    ExpectNear4(values->m_QuaternionValues[hand], pose->m_Transforms[hand].q, 0.0F);
    ExpectNear4(values->m_PositionValues[0], pose->m_Transforms[0].t, 0.0F);
    ExpectNear4(math::quatIdentity(), pose->m_Transforms[humanoid.Node(human::kRightFoot)].q, 0.0F);
    SkeletonPoseFromValue(s, humanoid.ReferencePose(), *values, map.data(), nullptr, *pose, (int32_t)n - 1, -1);
    for (uint32_t i = 0; i < n; ++i)
        SkeletonPoseFromValue(s, humanoid.ReferencePose(), *values, map.data(), nullptr, *pose, (int32_t)i, -1);
    ValueFromSkeletonPose(s, *pose, map.data(), *back);
    for (uint32_t i = 0; i < n; ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear4(values->m_PositionValues[i], back->m_PositionValues[i], 0.0F);
        ExpectNear4(values->m_QuaternionValues[i], back->m_QuaternionValues[i], 0.0F);
        if (i % 2 == 0)
            ExpectNear4(values->m_ScaleValues[i], back->m_ScaleValues[i], 0.0F);
        else
            ExpectNear4(humanoid.ReferencePose().m_Transforms[i].s, pose->m_Transforms[i].s, 0.0F);
    }
    skeleton::DestroySkeletonPose(pose, alloc);
    DestroyValueArray(values, alloc);
    DestroyValueArray(back, alloc);
    DestroyValueArrayConstant(layout, alloc);
}
