#include "Runtime/Animation/Director/AnimationPlayable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/statemachine/StateMachine.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
// Writes its two floats under a full mask, and a velocity, whatever it is asked.
class FixedValuesPlayable : public AnimationPlayable
{
public:
    FixedValuesPlayable(float a, float b, float velocity) : m_A(a), m_B(b), m_Velocity(velocity) {}
    void ProcessAnimation(const AnimationPlayableEvaluationConstant&, const AnimationPlayableEvaluationInput&,
                          AnimationPlayableEvaluationOutput& output) override
    {
        AnimationNodeState& state = *output.m_NodeState;
        SetValueMask(state.m_Mask, true);
        state.m_Values->m_FloatValues[0] = m_A;
        state.m_Values->m_FloatValues[1] = m_B;
        if (state.m_MotionOutput != nullptr)
            state.m_MotionOutput->m_Velocity = math::float4(m_Velocity, 0.0F, 0.0F, 0.0F);
        ++processed;
    }
    int processed = 0;

private:
    float m_A, m_B, m_Velocity;
};

// Two float values with defaults (10, 20), root motion on, and a graph made in the allocator.
class AnimationPlayableTest : public testing::Test
{
protected:
    AnimationPlayableTest() : alloc(kMemAnimation)
    {
        layout = CreateValueArrayConstant(kValueFloat, 2, alloc);
        defaults = CreateValueArray(layout, alloc);
        defaults->m_FloatValues[0] = 10.0F;
        defaults->m_FloatValues[1] = 20.0F;
        constant.m_ValueConstant = layout;
        constant.m_DefaultValues = defaults;
        constant.m_RootMotion = true;
        timing.m_DeltaTime = 0.5F;
        input.m_Timing = &timing;
        state = CreateAnimationNodeState(layout, true, false, true, alloc);
        output.m_NodeState = state;
    }
    ~AnimationPlayableTest() override
    {
        for (AnimationPlayable* root : roots)
            root->DestroyRecursive(alloc);
        DestroyAnimationNodeState(state, alloc);
        DestroyValueArray(defaults, alloc);
        DestroyValueArrayConstant(layout, alloc);
    }

    template<class T, class... Args>
    T* Root(Args... args)
    {
        T* node = AnimationPlayable::Create<T>(alloc, args...);
        roots.push_back(node);
        return node;
    }
    FixedValuesPlayable* Input(AnimationPlayable* target, float a, float b, float weight, float velocity = 0.0F)
    {
        FixedValuesPlayable* node = AnimationPlayable::Create<FixedValuesPlayable>(alloc, a, b, velocity);
        EXPECT_TRUE(Playable::Connect(node, target, 0, -1));
        target->SetInputWeight(target->GetInputCount() - 1, weight);
        return node;
    }
    void Process(AnimationPlayable& root)
    {
        root.AnimationPlayableAllocateRecursive(constant);
        AnimationPlayableEvaluateBegin(constant, input, output);
        root.ProcessAnimation(constant, input, output);
    }
    // A clip from 0 to stop seconds with one event; destroy it with DestroySingleObject.
    static AnimationClip* EventClip(float stop, bool loop, float eventTime)
    {
        EnsureAllClassesRegistered();
        AnimationClip* made = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GiveMuscleClip(*made);
        made->m_MuscleClip->m_StartTime = 0.0F;
        made->m_MuscleClip->m_StopTime = stop;
        made->m_MuscleClip->m_LoopTime = loop;
        made->m_Events.push_back(EventAt(eventTime, "Event"));
        return made;
    }
    float Value(int i) const { return state->m_Values->m_FloatValues[i]; }
    bool Written(int i) const { return state->m_Mask->m_FloatValues[i]; }

    memory::ZevuvazAllocator alloc;
    ValueArrayConstant* layout;
    ValueArray* defaults;
    AnimationPlayableEvaluationConstant constant;
    AvatarInput timing;
    AnimationPlayableEvaluationInput input;
    AnimationNodeState* state;
    AnimationPlayableEvaluationOutput output;
    std::vector<AnimationPlayable*> roots;
};
}

TEST_F(AnimationPlayableTest, AMixerPassesAWholeInputThroughAndBlendsSeveralByTheirWeights)
{
    AnimationMixerPlayable* mixer = Root<AnimationMixerPlayable>();
    FixedValuesPlayable* left = Input(mixer, 1.0F, 2.0F, 0.0F);
    FixedValuesPlayable* middle = Input(mixer, 3.0F, 5.0F, 1.0F, 4.0F);
    Input(mixer, 7.0F, 9.0F, 0.0F);
    Process(*mixer);
    EXPECT_EQ(3.0F, Value(0));
    EXPECT_EQ(5.0F, Value(1));
    EXPECT_EQ(4.0F, state->m_MotionOutput->m_Velocity.x());
    EXPECT_EQ(0, left->processed);
    EXPECT_EQ(1, middle->processed);

    mixer->SetInputWeight(0, 0.5F);
    mixer->SetInputWeight(1, 0.5F);
    Process(*mixer);
    EXPECT_FLOAT_EQ(2.0F, Value(0));
    EXPECT_FLOAT_EQ(3.5F, Value(1));
    EXPECT_FLOAT_EQ(2.0F, state->m_MotionOutput->m_Velocity.x());
    EXPECT_TRUE(Written(0) && Written(1));

    // Nothing weighs: nothing written, the motion cleared.
    mixer->SetInputWeight(0, 0.0F);
    mixer->SetInputWeight(1, 0.0F);
    state->m_MotionOutput->m_GravityWeight = 0.7F;
    Process(*mixer);
    EXPECT_FALSE(Written(0) || Written(1));
    EXPECT_EQ(0.0F, state->m_MotionOutput->m_Velocity.x());
    EXPECT_EQ(0.0F, state->m_MotionOutput->m_GravityWeight);
}

TEST_F(AnimationPlayableTest, LayersOverrideAndAddUnderTheirMasksAndASingleLayerIgnoresItsWeight)
{
    AnimationLayerMixerPlayable* layers = Root<AnimationLayerMixerPlayable>();
    Input(layers, 2.0F, 4.0F, 0.25F);
    Process(*layers);
    EXPECT_EQ(2.0F, Value(0));
    EXPECT_EQ(4.0F, Value(1));

    Input(layers, 6.0F, 8.0F, 0.5F);
    layers->SetInputWeight(0, 1.0F);
    layers->DeallocateResourcesRecursive();
    Process(*layers);
    // Override at 0.5 over the base: halfway.
    EXPECT_FLOAT_EQ(4.0F, Value(0));
    EXPECT_FLOAT_EQ(6.0F, Value(1));

    layers->GetParameters(1).m_Additive = true;
    Process(*layers);
    EXPECT_FLOAT_EQ(2.0F + 0.5F * 6.0F, Value(0));
    EXPECT_FLOAT_EQ(4.0F + 0.5F * 8.0F, Value(1));

    // The second layer's value mask leaves value 1 to the base.
    ValueArrayMask* onlyFirst = CreateValueArrayMask(layout, alloc);
    onlyFirst->m_FloatValues[0] = true;
    layers->GetParameters(1).m_ValueMask = onlyFirst;
    Process(*layers);
    EXPECT_FLOAT_EQ(5.0F, Value(0));
    EXPECT_FLOAT_EQ(4.0F, Value(1));
    // The output mask names what some layer wrote.
    EXPECT_TRUE(Written(0) && Written(1));
    DestroyValueArrayMask(onlyFirst, alloc);
}

TEST_F(AnimationPlayableTest, EvaluateEndFillsUnwrittenValuesAndTurnsDeltasIntoVelocities)
{
    AnimationMixerPlayable* mixer = Root<AnimationMixerPlayable>();
    Process(*mixer);  // nothing weighs
    state->m_MotionOutput->m_Velocity = math::float4(1.0F, 2.0F, 0.0F, 0.0F);
    state->m_MotionOutput->m_AngularVelocity = math::float4(0.0F, 3.0F, 0.0F, 0.0F);
    AnimationPlayableEvaluateEnd(constant, input, output);
    EXPECT_EQ(10.0F, Value(0));
    EXPECT_EQ(20.0F, Value(1));
    EXPECT_EQ(0.5F, state->m_MotionOutput->m_DeltaTime);
    EXPECT_EQ(2.0F, state->m_MotionOutput->m_Velocity.x());
    EXPECT_EQ(4.0F, state->m_MotionOutput->m_Velocity.y());
    EXPECT_EQ(6.0F, state->m_MotionOutput->m_AngularVelocity.y());

    timing.m_DeltaTime = 0.0F;
    AnimationPlayableEvaluateEnd(constant, input, output);
    EXPECT_EQ(0.0F, state->m_MotionOutput->m_Velocity.x());
    EXPECT_EQ(0.0F, state->m_MotionOutput->m_AngularVelocity.y());
}

TEST_F(AnimationPlayableTest, AClipAdvancesOncePerFrameAtItsSpeed)
{
    AnimationClipPlayable* clip = Root<AnimationClipPlayable>();
    clip->SetPlayState(kPlayStatePlaying);
    clip->SetSpeed(2.0F);
    FrameData frame;
    frame.frameId = 7;
    frame.previousTime = 1.0;
    frame.time = 1.1;
    clip->PrepareFrame(frame, nullptr);
    clip->PrepareFrame(frame, nullptr);
    EXPECT_NEAR(0.2, clip->GetTime(), 1e-6);
    EXPECT_EQ(0.0F, clip->GetPreviousTime());
    frame.frameId = 8;
    clip->PrepareFrame(frame, nullptr);
    EXPECT_NEAR(0.4, clip->GetTime(), 1e-6);
    EXPECT_NEAR(0.2F, clip->GetPreviousTime(), 1e-6F);
    clip->SetPlayState(kPlayStatePaused);
    frame.frameId = 9;
    clip->PrepareFrame(frame, nullptr);
    EXPECT_NEAR(0.4, clip->GetTime(), 1e-6);
}

TEST_F(AnimationPlayableTest, AClipWithoutARuntimeClipHandsOnTheCurrentValuesUnlessAskedForItsOwn)
{
    AnimationClipPlayable* clip = Root<AnimationClipPlayable>();
    ValueArray* current = CreateValueArray(layout, alloc);
    current->m_FloatValues[0] = 1.5F;
    current->m_FloatValues[1] = -2.5F;
    input.m_CurrentValues = current;
    clip->SetClipValuesOnly(false);
    Process(*clip);
    EXPECT_TRUE(Written(0) && Written(1));
    EXPECT_EQ(1.5F, Value(0));
    EXPECT_EQ(-2.5F, Value(1));

    clip->SetClipValuesOnly(true);
    Process(*clip);
    EXPECT_FALSE(Written(0) || Written(1));
    DestroyValueArray(current, alloc);
}

TEST_F(AnimationPlayableTest, AClipSamplesItsCurvesIntoTheValuesItsBindingFeeds)
{
    EnsureAllClassesRegistered();
    AnimationClip* made = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GiveMuscleClip(*made);  // two dense curves: (0, 0.25) at frame 0, (0.5, 0.75) at frame 1, 30 per second
    made->m_MuscleClip->m_StartTime = 0.0F;
    made->m_MuscleClip->m_StopTime = 1.0F / 30.0F;
    made->m_MuscleClip->m_LoopTime = false;
    const int16_t feeds[] = {1, 0};  // value 0 from curve 1, value 1 from curve 0
    AnimationSetClip entries[2] = {};
    entries[1].m_Clip = made;
    entries[1].m_Bindings.m_FloatIndex = feeds;
    entries[1].m_Bindings.m_TotalUsedCurves = 2;
    constant.m_ClipBindings = entries;
    constant.m_ClipCount = 2;
    constant.m_UseSetCurveCounts = true;

    AnimationClipPlayable* clip = Root<AnimationClipPlayable>();
    clip->SetClip(made);
    clip->SetTime(0.5 / 30.0);
    Process(*clip);
    ASSERT_EQ(&entries[1].m_Bindings, clip->GetMemory().m_Bindings);
    EXPECT_TRUE(Written(0) && Written(1));
    EXPECT_NEAR(0.5F, Value(0), 1e-5F);
    EXPECT_NEAR(0.25F, Value(1), 1e-5F);
    // No human and no root bone: gravity applies whole.
    EXPECT_EQ(1.0F, state->m_MotionOutput->m_GravityWeight);

    // A value the clip does not feed keeps its default and is marked unwritten.
    const int16_t onlyFirst[] = {1, -1};
    entries[1].m_Bindings.m_FloatIndex = onlyFirst;
    Process(*clip);
    EXPECT_TRUE(Written(0));
    EXPECT_FALSE(Written(1));
    EXPECT_EQ(20.0F, Value(1));

    clip->DeallocateResourcesRecursive();
    EXPECT_EQ(nullptr, clip->GetMemory().m_ClipMemory);
    DestroySingleObject(made);
}

TEST_F(AnimationPlayableTest, EnteringAStateStartsTheEventIntervalJustOutsideTheClipsEnds)
{
    AnimationClip* made = EventClip(1.0F, false, 0.0F);
    AnimationClipPlayable* clip = Root<AnimationClipPlayable>();
    clip->SetClip(made);
    const struct
    {
        float time;
        uint32_t previousBits;
    } cases[] = {{0.0F, 0xB58637BD}, {1.0F, 0x3F800008}};
    for (const auto& c : cases)
    {
        clip->SetTime(c.time);
        clip->SetTime(c.time);
        clip->SetStateMachineMessage(kStateMachineMessageEnter);
        dynamic_array<AnimationClipEventInfo> events(kMemTempAlloc);
        clip->PrepareAnimationEvents(0.0F, events);
        ASSERT_EQ(1u, events.size());
        uint32_t bits;
        std::memcpy(&bits, &events[0].previousTime, sizeof bits);
        EXPECT_EQ(c.previousBits, bits) << c.time;
        EXPECT_EQ(c.time, events[0].time);
    }
    // Without weight or a message nothing is gathered.
    clip->SetStateMachineMessage(kStateMachineMessageNone);
    dynamic_array<AnimationClipEventInfo> none(kMemTempAlloc);
    clip->PrepareAnimationEvents(0.0F, none);
    EXPECT_TRUE(none.empty());
    DestroySingleObject(made);
}

TEST_F(AnimationPlayableTest, LeavingALoopingStateRunsTheEventIntervalOnToTheEndOfTheTransitionWithinTheClip)
{
    AnimationClip* made = EventClip(2.0F, true, 1.9F);
    AnimationClipPlayable* clip = Root<AnimationClipPlayable>();
    clip->SetClip(made);
    statemachine::StateMachineMemory record{};
    clip->SetTransitionRecord(&record);
    // Exit point (normalised), transition duration, in seconds, looping: the interval.
    const struct
    {
        float exitPoint, duration;
        bool fixed, loop;
        float time, previousTime;
    } cases[] = {
        {0.75F, 0.25F, false, true, 2.0F, 1.0F},   // 1.5 s + 0.25 of the clip: the clip's end
        {0.5F, 0.4F, true, true, 1.4F, 1.0F},      // 1 s + 0.4 s
        {1.0F, 0.0F, false, true, 2.0F, 1.0F},     // an exit on the loop boundary is the loop's end
        {0.25F, 0.1F, true, true, 0.6F, 1.0F},     // before the interval: it starts there too
        {0.9F, 0.25F, false, true, 1.2F, 1.0F},    // ends past the clip: unchanged
        {0.75F, 0.25F, false, false, 1.2F, 1.0F},  // not looping: unchanged
    };
    for (const auto& c : cases)
    {
        made->m_MuscleClip->m_LoopTime = c.loop;
        record.m_TransitionStartTime = c.exitPoint;
        record.m_TransitionDuration = c.duration;
        record.m_FixedTransition = c.fixed;
        clip->SetTime(1.0);
        clip->SetTime(1.2);
        clip->SetStateMachineMessage(kStateMachineMessageExit);
        dynamic_array<AnimationClipEventInfo> events(kMemTempAlloc);
        clip->PrepareAnimationEvents(0.0F, events);
        ASSERT_EQ(1u, events.size());
        EXPECT_FLOAT_EQ(c.time, events[0].time) << c.exitPoint << " " << c.duration;
        EXPECT_FLOAT_EQ(std::min(c.previousTime, c.time), events[0].previousTime) << c.exitPoint << " " << c.duration;
    }
    DestroySingleObject(made);
}

TEST(RootMotionPose, TheRootTakesTheMotionAndTheBonesBelowKeepTheirPlaceRelativeToIt)
{
    memory::ZevuvazAllocator alloc(kMemAnimation);
    const int32_t parents[] = {-1, 0};
    const uint32_t ids[] = {1, 2};
    skeleton::Skeleton* bones = skeleton::CreateSkeleton(2, parents, ids, nullptr, 0, nullptr, alloc);
    ASSERT_NE(nullptr, bones);
    skeleton::SkeletonPose* defaultPose = skeleton::CreateSkeletonPose<math::trsX>(*bones, alloc);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose<math::trsX>(*bones, alloc);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<math::trsX>(*bones, alloc);
    // Each node's translation, rotation and scale in values 0 and 1 of each kind.
    ValueArrayConstant* channels = CreateValueArrayConstant(kValuePosition, 6, alloc);
    const uint32_t kinds[] = {kValuePosition, kValueQuaternion, kValueScale};
    for (uint32_t i = 0; i < 6; ++i)
    {
        channels->m_ValueArray[i].m_Type = kinds[i / 2];
        channels->m_ValueArray[i].m_Index = i % 2;
    }
    const SkeletonTQSMap map[] = {{0, 0, 0}, {1, 1, 1}};
    ValueArray* values = CreateValueArray(channels, alloc);
    for (uint32_t n = 0; n < 2; ++n)
    {
        values->m_QuaternionValues[n] = math::quatIdentity();
        values->m_ScaleValues[n] = math::float4(1.0F);
    }
    values->m_PositionValues[0] = math::float4(2.0F, 0.0F, 0.0F, 0.0F);
    values->m_PositionValues[1] = math::float4(1.0F, 0.0F, 0.0F, 0.0F);  // at 3 in the animator's frame

    // The motion: to x = 2.25, turned a quarter about y.
    math::trsX motion;
    motion.t = math::float4(2.25F, 0.0F, 0.0F, 0.0F);
    const float h = std::sqrt(0.5F);
    motion.q = math::float4(0.0F, h, 0.0F, h);
    AdjustPoseForMotion(*bones, *defaultPose, map, motion, *values, *local, *global);

    const math::float4 rootT = values->m_PositionValues[0], rootQ = values->m_QuaternionValues[0];
    EXPECT_FLOAT_EQ(0.0F, rootT.x());
    EXPECT_FLOAT_EQ(1.0F, rootQ.w()) << "the root stays at the identity";
    // The bone 0.75 along x from the moved root, seen from its turned frame: 0.75 along z.
    const math::float4 boneT = values->m_PositionValues[1], boneQ = values->m_QuaternionValues[1];
    EXPECT_NEAR(0.0F, boneT.x(), 1e-5F);
    EXPECT_NEAR(0.75F, boneT.z(), 1e-5F);
    EXPECT_NEAR(-h, boneQ.y(), 1e-5F) << "the root's turn taken back out";

    DestroyValueArray(values, alloc);
    DestroyValueArrayConstant(channels, alloc);
    skeleton::DestroySkeletonPose(global, alloc);
    skeleton::DestroySkeletonPose(local, alloc);
    skeleton::DestroySkeletonPose(defaultPose, alloc);
    skeleton::DestroySkeleton(bones, alloc);
}

TEST_F(AnimationPlayableTest, APoseCapturesTheStateItIsGivenOnceAndHandsItOn)
{
    AnimationPosePlayable* pose = Root<AnimationPosePlayable>();
    pose->AnimationPlayableAllocate(constant);
    AnimationNodeState* frozen = CreateAnimationNodeState(layout, true, false, true, alloc);
    SetValueMask(frozen->m_Mask, true);
    frozen->m_Values->m_FloatValues[0] = 42.0F;
    pose->SetCapturePending(true);
    pose->PreProcessAnimation(constant, *frozen);
    frozen->m_Values->m_FloatValues[0] = 0.0F;
    pose->PreProcessAnimation(constant, *frozen);  // no capture pending: kept
    Process(*pose);
    EXPECT_EQ(42.0F, Value(0));
    EXPECT_TRUE(Written(0));
    DestroyAnimationNodeState(frozen, alloc);
}

TEST_F(AnimationPlayableTest, ConnectingMarksTheTopologyUnlessAskedNotTo)
{
    AnimationMixerPlayable* mixer = Root<AnimationMixerPlayable>();
    Input(mixer, 0.0F, 0.0F, 1.0F);
    EXPECT_TRUE(mixer->ComputeNeedsBindingRebuilded());
    mixer->PreProcessAnimation(constant, *state);
    EXPECT_FALSE(mixer->ComputeNeedsBindingRebuilded());
    AnimationMixerPlayable* quiet = AnimationPlayable::Create<AnimationMixerPlayable>(alloc);
    EXPECT_TRUE(AnimationPlayable::ConnectNoTopologyChange(quiet, mixer, 0, -1));
    EXPECT_FALSE(mixer->ComputeNeedsBindingRebuilded());
    EXPECT_FALSE(mixer->IsMultithreadable());
}
