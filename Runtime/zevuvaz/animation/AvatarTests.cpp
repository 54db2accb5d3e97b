#include "Runtime/zevuvaz/animation/Avatar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    void DX() { EvaluateAvatarDX(*constant, *input, *memory, *workspace, *output); }
    void X() { EvaluateAvatarX(*constant, *input, *output, *memory, *workspace); }

    memory::CountingAllocator& alloc;
    const AvatarConstant* constant;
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
