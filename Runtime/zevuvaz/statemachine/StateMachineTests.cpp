#include "Runtime/zevuvaz/statemachine/StateMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/statemachine/ControllerConstantFuzzInput.h"
#include "Runtime/zevuvaz/statemachine/TestStateMachine.h"

using namespace zevuvaz;
using namespace zevuvaz::statemachine;

namespace
{
// Parameters: bool 1, trigger 2, another trigger 3, int 4, float 5.
const uint32_t kBool = 1, kTrigger = 2, kOtherTrigger = 3, kInt = 4, kFloat = 5;

class RecordingBehaviourPlayer : public StateMachineBehaviourPlayer
{
public:
    bool IsSenderDisabled() const override { return false; }
    bool HasStateMachineBehaviours() const override { return true; }
    void FireStateMachineMessage(uint32_t message, uint32_t fullPathId, int32_t) override
    {
        messages.push_back(message);
        paths.push_back(fullPathId);
    }
    std::vector<uint32_t> messages, paths;
};

// A set of two one-second looping clips, the parameters, and the records of one layer.
class StateMachineTest : public testing::Test
{
protected:
    StateMachineTest() : arena(4096), playables(kMemAnimation)
    {
        EnsureAllClassesRegistered();
        for (AnimationClip*& clip : clips)
        {
            clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            GiveMuscleClip(*clip);
            clip->m_MuscleClip->m_StartTime = 0.0F;
            clip->m_MuscleClip->m_StopTime = 1.0F;
        }
        set = animation::CreateAnimationSet(2, 1, 0, arena);
        set->m_ClipConstArray[0].m_Clip = clips[0];
        set->m_ClipConstArray[1].m_Clip = clips[1];

        parameters = CreateValueArrayConstant(kValueBool, 5, arena);
        const uint32_t types[] = {kValueBool, kValueTrigger, kValueTrigger, kValueInt, kValueFloat};
        const uint32_t indices[] = {0, 1, 2, 0, 0};
        for (uint32_t i = 0; i < 5; ++i)
        {
            parameters->m_ValueArray[i].m_ID = i + 1;
            parameters->m_ValueArray[i].m_Type = types[i];
            parameters->m_ValueArray[i].m_Index = indices[i];
        }
        values = CreateValueArray(parameters, arena);

        input.m_DeltaTime = 0.0625F;
        input.m_AnimationSet = set;
        input.m_Values = values;
        input.m_MotionSetWeights = &motionSetWeight;
        input.m_GotoStateInfo = &request;
        input.m_BehaviourPlayer = &player;
        input.m_PlayableAllocator = &playables;
    }
    ~StateMachineTest() override
    {
        DestroyOutput();
        animation::DestroyAnimationSet(set, arena);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
    }

    void Build(const TestStateMachine& description)
    {
        machine = MakeTestStateMachine(description, arena);
        ASSERT_TRUE(IsValidStateMachine(*machine, 2, 4));
        memory = CreateStateMachineMemory(*machine, arena);
        workspace = CreateStateMachineWorkspace(*machine, GetMaxBlendTreeNodeCount(*machine), arena);
        workspace->m_ParameterConstant = parameters;
        workspace->m_ConsumedTriggers = consumed;
        output = CreateStateMachineOutput(*machine, arena);
        ASSERT_TRUE(CreateTransitionMixers(*output, playables));
    }
    void DestroyOutput()
    {
        if (output != nullptr)
            DestroyTransitionMixers(*output, playables);
        DestroyStateMachineOutput(output, arena);
        output = nullptr;
    }
    void Step() { EvaluateStateMachine(*machine, input, *output, *memory, *workspace); }

    AnimationMixerPlayable* Transition() const { return output->m_TransitionMixers[0]; }
    AnimationMixerPlayable* StateMixer(int which) const { return dynamic_cast<AnimationMixerPlayable*>(Transition()->GetAnimationInput(which)); }
    uint32_t ClipMessage(int which) const
    {
        return static_cast<AnimationClipPlayable*>(StateMixer(which)->GetAnimationInput(0))->GetStateMachineMessage();
    }
    void Set(uint32_t id, bool value) { values->m_BoolValues[parameters->m_ValueArray[id - 1].m_Index] = value; }

    memory::ChainedAllocator arena;
    memory::ZevuvazAllocator playables;
    AnimationClip* clips[2];
    animation::AnimationSet* set;
    ValueArrayConstant* parameters;
    ValueArray* values;
    float motionSetWeight = 1.0F;
    GotoStateInfo request;
    RecordingBehaviourPlayer player;
    bool consumed[3] = {};
    StateMachineInput input;
    StateMachineConstant* machine = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
};

TestTransition ByExitTime(uint32_t destination, float exitTime, float duration)
{
    TestTransition t;
    t.destination = destination;
    t.exitTime = exitTime;
    t.hasExitTime = true;
    t.duration = duration;
    return t;
}

TestTransition OnTrigger(uint32_t destination, uint32_t trigger, float duration = 0.25F)
{
    TestTransition t;
    t.destination = destination;
    t.conditions = {{kConditionIf, trigger}};
    t.duration = duration;
    return t;
}

// A (clip 0) and B (clip 1).
TestStateMachine TwoStates()
{
    TestStateMachine d;
    d.states = {TestClipState(0, 100), TestClipState(1, 200)};
    return d;
}
}

TEST_F(StateMachineTest, AnExitTimeTransitionCrossFadesOverItsDurationAndHandsOverTheNextState)
{
    TestStateMachine d = TwoStates();
    d.states[0].transitions = {ByExitTime(1, 0.75F, 0.25F)};
    Build(d);
    for (int n = 1; n <= 11; ++n)
        Step();
    EXPECT_FALSE(memory->m_InTransition);
    Step();  // the 12th: A reaches 0.75
    ASSERT_TRUE(memory->m_InTransition);
    EXPECT_EQ(1u, memory->m_NextStateIndex);
    EXPECT_EQ(0.0F, Transition()->GetInputWeight(1));
    EXPECT_EQ(kStateMachineMessageClipEnter, ClipMessage(1));
    for (float weight : {0.25F, 0.5F, 0.75F})
    {
        Step();
        EXPECT_FLOAT_EQ(weight, Transition()->GetInputWeight(1));
        EXPECT_FLOAT_EQ(1.0F - weight, Transition()->GetInputWeight(0));
    }
    Step();  // the 16th: B takes over
    EXPECT_FALSE(memory->m_InTransition);
    EXPECT_EQ(1u, memory->m_CurrentStateIndex);
    EXPECT_EQ(0u, memory->m_ExitStateIndex);
    EXPECT_FLOAT_EQ(0.25F, memory->m_CurrentStatePreviousTime);
    EXPECT_EQ(kStateMachineMessageClipExit, ClipMessage(0));
    EXPECT_EQ(kStateMachineMessageClipExit, output->m_CurrentMessage);
    // The next update removes A's graph and plays B as the current state.
    Step();
    EXPECT_EQ(clips[1], static_cast<AnimationClipPlayable*>(StateMixer(0)->GetAnimationInput(0))->GetClip());
    EXPECT_EQ(nullptr, Transition()->GetAnimationInput(1));
    EXPECT_FLOAT_EQ(0.3125F, memory->m_CurrentStatePreviousTime);
}

TEST(StateMachineTransition, ExitTimesFireOncePerPassAndConditionsGateThem)
{
    TestTransition exit = ByExitTime(0, 0.9F, 0.1F);
    TestTransition late = ByExitTime(0, 2.5F, 0.1F);
    TestTransition never;
    memory::ChainedAllocator arena(1024);
    OffsetPtr<TransitionConstant>* list = MakeTestTransitions({exit, late, never}, arena);
    const struct
    {
        int transition;
        float c, p;
        bool fires;
        float offset;
    } cases[] = {
        {0, 1.05F, 0.85F, true, 0.15F},  // looped past 0.9
        {0, 0.95F, 0.85F, true, 0.05F},
        {0, 0.85F, 0.75F, false, 0.0F},
        {1, 2.6F, 2.4F, true, 0.1F},
        {1, 2.8F, 2.6F, false, 0.0F},  // 2.5 only once
        {2, 0.5F, 0.4F, false, 0.0F},  // neither exit time nor conditions
    };
    for (const auto& c : cases)
    {
        const TransitionResult r = EvaluateTransition(*list[c.transition], nullptr, nullptr, c.c, c.p);
        EXPECT_EQ(c.fires, r.m_Do) << c.transition << " at " << c.c;
        if (c.fires)
            EXPECT_NEAR(c.offset, r.m_Offset, 1e-5F) << c.transition << " at " << c.c;
    }
}

TEST_F(StateMachineTest, ConditionsReadTheirParameterByType)
{
    values->m_IntValues[0] = 3;
    values->m_FloatValues[0] = 3.0F;
    Set(kBool, true);
    const struct
    {
        ConditionConstant condition;
        bool holds;
    } cases[] = {
        {{kConditionEquals, kInt, 3.0F}, true},
        {{kConditionNotEqual, kInt, 3.0F}, false},
        {{kConditionGreater, kInt, 2.0F}, true},
        {{kConditionEquals, kFloat, 3.0F}, false},  // floats only compare
        {{kConditionGreater, kFloat, 2.5F}, true},
        {{kConditionLess, kFloat, 3.0F}, false},
        {{kConditionIf, kBool, 0.0F}, true},
        {{kConditionIfNot, kBool, 0.0F}, false},
        {{kConditionIf, kTrigger, 0.0F}, false},
        {{5, kInt, 3.0F}, false},          // no such mode
        {{kConditionIf, 99, 0.0F}, false},  // no such parameter
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.holds, EvaluateCondition(c.condition, parameters, values))
            << c.condition.mode << " on " << c.condition.parameterId;
}

TEST_F(StateMachineTest, WithoutStatesOnlyTheMotionSetWeightsAreCleared)
{
    Build(TestStateMachine{});
    memory->m_MotionSetAutoWeightArray[0] = 0.5F;
    Step();
    EXPECT_EQ(0.0F, memory->m_MotionSetAutoWeightArray[0]);
    EXPECT_EQ(nullptr, Transition()->GetAnimationInput(0));
}

TEST_F(StateMachineTest, ATransitionToTheCurrentStateNeedsLeaveToReturnToItself)
{
    for (bool toSelf : {false, true})
    {
        TestStateMachine d = TwoStates();
        TestTransition self = OnTrigger(0, kTrigger);
        self.canTransitionToSelf = toSelf;
        d.states[0].transitions = {self};
        Build(d);
        Set(kTrigger, true);
        Step();
        EXPECT_EQ(toSelf, memory->m_InTransition);
        DestroyOutput();
    }
}

TEST_F(StateMachineTest, AZeroDurationCompletesWhereItStartsAndConsumesItsTrigger)
{
    TestStateMachine d = TwoStates();
    d.states[0].transitions = {OnTrigger(1, kTrigger, 0.0F)};
    Build(d);
    Set(kTrigger, true);
    Set(kOtherTrigger, true);
    Step();
    EXPECT_FALSE(memory->m_InTransition);
    EXPECT_EQ(1u, memory->m_CurrentStateIndex);
    EXPECT_TRUE(memory->m_EndTransitionPending);
    EXPECT_TRUE(consumed[1]);
    EXPECT_FALSE(consumed[2]);  // not read by the transition that fired
}

TEST_F(StateMachineTest, InterruptionSourcesDecideWhichListsMayCutARunningTransition)
{
    for (uint32_t source : {(uint32_t)kInterruptNone, (uint32_t)kInterruptSource})
    {
        SCOPED_TRACE(source);
        TestStateMachine d = TwoStates();
        d.states.push_back(TestClipState(0, 300));
        TestTransition toB = OnTrigger(1, kTrigger, 1.0F);
        toB.interruptionSource = source;
        d.states[0].transitions = {toB, OnTrigger(2, kOtherTrigger)};
        Build(d);
        Set(kTrigger, true);
        Step();
        ASSERT_TRUE(memory->m_InTransition);
        Set(kTrigger, false);
        Set(kOtherTrigger, true);
        Step();
        const bool interrupts = source == kInterruptSource;
        EXPECT_EQ(interrupts, output->m_Interrupted);
        EXPECT_EQ(interrupts ? 2u : 1u, memory->m_NextStateIndex);
        // An interrupted blend is frozen in a pose holder that captures the next frame.
        AnimationPosePlayable* pose = dynamic_cast<AnimationPosePlayable*>(Transition()->GetAnimationInput(0));
        EXPECT_EQ(interrupts, pose != nullptr);
        EXPECT_EQ(interrupts, memory->m_InInterruptedTransition);
        DestroyOutput();
        Set(kOtherTrigger, false);
    }
}

TEST_F(StateMachineTest, OrderedInterruptionLetsOnlyEarlierTransitionsOfTheListCut)
{
    TestStateMachine d = TwoStates();
    d.states.push_back(TestClipState(0, 300));
    d.states.push_back(TestClipState(1, 400));
    TestTransition running = OnTrigger(1, kTrigger, 1.0F);
    running.interruptionSource = kInterruptSource;
    running.orderedInterruption = true;
    // 0: to C on the bool, 1: the running one, 2: to D on the other trigger.
    TestTransition earlier;
    earlier.destination = 2;
    earlier.conditions = {{kConditionIf, kBool}};
    d.states[0].transitions = {earlier, running, OnTrigger(3, kOtherTrigger)};
    Build(d);
    Set(kTrigger, true);
    Step();
    ASSERT_EQ(1, memory->m_TransitionIndex);
    Set(kTrigger, false);
    Set(kOtherTrigger, true);
    Step();
    EXPECT_FALSE(output->m_Interrupted);
    EXPECT_EQ(1u, memory->m_NextStateIndex);
    Set(kBool, true);
    Step();
    EXPECT_TRUE(output->m_Interrupted);
    EXPECT_EQ(2u, memory->m_NextStateIndex);
}

TEST_F(StateMachineTest, SelectorsLeadThroughTheirFirstSatisfiedTransitionElseToStateZero)
{
    TestStateMachine d = TwoStates();
    d.states.push_back(TestClipState(0, 300));
    d.defaultState = 2;
    TestSelector entry;
    entry.fullPathId = 77;
    entry.transitions = {{1, {{kConditionIf, kBool}}}};
    // A second selector that leads back to the first: a chain without end.
    TestSelector loop;
    loop.transitions = {{kSelectorStateEncoding + 0, {}}};
    entry.transitions.push_back({kSelectorStateEncoding + 1, {{kConditionIf, kOtherTrigger}}});
    d.selectors = {entry, loop};
    d.states[2].transitions = {OnTrigger(kSelectorStateEncoding + 0, kTrigger)};
    Build(d);

    Set(kTrigger, true);
    Step();
    ASSERT_TRUE(memory->m_InTransition);
    EXPECT_EQ(0u, memory->m_NextStateIndex);  // nothing satisfied
    EXPECT_EQ(1u | 2u, memory->m_TransitionType);
    ASSERT_FALSE(player.messages.empty());
    EXPECT_EQ((uint32_t)kStateMachineMessageMachineEnter, player.messages[0]);
    EXPECT_EQ(77u, player.paths[0]);

    DestroyOutput();
    Build(d);
    Set(kBool, true);
    Step();
    EXPECT_EQ(1u, memory->m_NextStateIndex);

    DestroyOutput();
    Build(d);
    Set(kBool, false);
    Set(kOtherTrigger, true);
    Step();  // entry -> loop -> entry -> ... gives up
    EXPECT_TRUE(memory->m_InTransition);
    EXPECT_EQ(0u, memory->m_NextStateIndex);
}

TEST_F(StateMachineTest, ConstantsWithIndicesOutsideTheirArraysAreRefused)
{
    const struct
    {
        const char* fault;
        void (*spoil)(TestStateMachine&);
    } cases[] = {
        {"a destination past the states", [](TestStateMachine& d) { d.states[0].transitions = {OnTrigger(2, kTrigger)}; }},
        {"a selector that is not there", [](TestStateMachine& d) { d.anyState = {OnTrigger(kSelectorStateEncoding, kTrigger)}; }},
        {"a default state past the states", [](TestStateMachine& d) { d.defaultState = 2; }},
        {"a leaf's clip past the set", [](TestStateMachine& d) { d.states[1].tree[0].clip = 2; }},
    };
    EXPECT_TRUE(IsValidStateMachine(*MakeTestStateMachine(TwoStates(), arena), 2, 4));
    for (const auto& c : cases)
    {
        TestStateMachine d = TwoStates();
        c.spoil(d);
        EXPECT_FALSE(IsValidStateMachine(*MakeTestStateMachine(d, arena), 2, 4)) << c.fault;
    }
    StateMachineConstant* machine = MakeTestStateMachine(TwoStates(), arena);
    machine->states[1]->blendTreeIndices[0] = 1;
    EXPECT_FALSE(IsValidStateMachine(*machine, 2, 4)) << "a blend tree index past the trees";
}

TEST(StateConstantClass, TheOlderNameOfThePathKeyReadsAsIt)
{
    StateConstant::InitializeClass();
    const AllowNameConversions::OldNames* old = GetAllowNameConversions(&GetGlobalAllowNameConversions(), "StateConstant", "m_PathID");
    ASSERT_NE(nullptr, old);
    EXPECT_EQ(1u, old->count("m_ID"));
}

TEST(ControllerConstantFuzzInput, AWrittenMachineReadsBackAsItWasWritten)
{
    ControllerConstantFuzzInput input;
    input.machine = TwoStates();
    input.machine.states[0].transitions = {ByExitTime(1, 0.75F, 0.25F), OnTrigger(0, kTrigger)};
    input.machine.states[0].tree[0].durationScale = 2.0F;
    input.machine.defaultState = 1;
    input.steps.resize(3);
    input.steps[2].intParameter = -7;
    const std::vector<uint8_t> bytes = input.Write();
    const ControllerConstantFuzzInput back = ControllerConstantFuzzInput::Parse(bytes.data(), bytes.size());
    ASSERT_EQ(2u, back.machine.states.size());
    ASSERT_EQ(2u, back.machine.states[0].transitions.size());
    EXPECT_EQ(0.75F, back.machine.states[0].transitions[0].exitTime);
    EXPECT_TRUE(back.machine.states[0].transitions[0].hasExitTime);
    EXPECT_EQ((uint32_t)kTrigger, back.machine.states[0].transitions[1].conditions[0].parameter);
    EXPECT_EQ(2.0F, back.machine.states[0].tree[0].durationScale);
    EXPECT_EQ(1, back.machine.states[1].tree[0].clip);
    EXPECT_EQ(1u, back.machine.defaultState);
    ASSERT_EQ(3u, back.steps.size());
    EXPECT_EQ(-7, back.steps[2].intParameter);
    memory::ChainedAllocator arena(1024);
    EXPECT_TRUE(IsValidStateMachine(*MakeTestStateMachine(back.machine, arena), 2, 1));
    // Cut short, the words read as 0: still a machine, possibly refused, never a fault.
    const ControllerConstantFuzzInput cut = ControllerConstantFuzzInput::Parse(bytes.data(), bytes.size() / 3);
    IsValidStateMachine(*MakeTestStateMachine(cut.machine, arena), 2, 1);
}
