#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Logging/LogAssert.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

namespace
{
// Parameters: float 1, trigger 2, trigger 3, float 4 (driven by a clip's curve).
const uint32_t kSpeed = 1, kGo = 2, kUnused = 3, kDriven = 4;

std::vector<std::string>& Logged()
{
    static std::vector<std::string> lines;
    return lines;
}

bool RecordLog(LogType, const char* format, va_list args)
{
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    Logged().push_back(line);
    return false;
}

// Two layers over two state machines: layer 0 plays clip 0 and goes to
// clip 1 on trigger 2; layer 1 (weight 0.5) fades from an empty state into
// clip 1 on trigger 2 over one second.
class ControllerPlayableTest : public testing::Test
{
protected:
    ControllerPlayableTest() : playables(kMemAnimation)
    {
        EnsureAllClassesRegistered();
        for (int i = 0; i < 2; ++i)
        {
            AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Object::AllocateAndAssignInstanceID(clip);
            GiveMuscleClip(*clip);
            clip->m_MuscleClip->m_StartTime = 0.0F;
            clip->m_MuscleClip->m_StopTime = 1.0F;
            clips.push_back(clip);
        }
        ZuvevEngine::Animation::GenericBinding driven;
        driven.classID = 95;
        driven.attribute = kDriven;
        clips[1]->m_ClipBindingConstant.genericBindings.push_back(driven);

        description.parameters = {{kSpeed, kValueFloat, 1.0F}, {kGo, kValueTrigger}, {kUnused, kValueTrigger}, {kDriven, kValueFloat}};
        description.layers = {{0, 0, 0.25F}, {1, 0, 0.5F}};
        TestStateMachine first;
        first.states = {TestClipState(0, 100), TestClipState(1, 200)};
        TestTransition go;
        go.destination = 1;
        go.conditions = {{kConditionIf, kGo}};
        first.states[0].transitions = {go};
        TestStateMachine second;
        second.states = {TestState{}, TestClipState(1, 300)};
        go.duration = 1.0F;
        second.states[0].transitions = {go};
        description.stateMachines = {first, second};

        controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(description, clips);
        playable = AnimationPlayable::Create<AnimatorControllerPlayable>(playables);
        playable->SetPlayState(kPlayStatePlaying);
    }
    ~ControllerPlayableTest() override
    {
        playable->DestroyRecursive(playables);
        DestroySingleObject(controller);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
    }
    void Frame(double step = 0.5)
    {
        frame.previousTime = frame.time;
        frame.time += step;
        ++frame.frameId;
        playable->PrepareFrame(frame, nullptr);
    }
    bool Trigger(uint32_t id) const
    {
        bool set = false;
        EXPECT_EQ(kParameterDone, playable->GetBool(id, set));
        return set;
    }

    memory::ZevuvazAllocator playables;
    memory::ZevuvazAllocator blobs{kMemAnimation};  // recorded memories; outlives the playable
    std::vector<AnimationClip*> clips;
    TestController description;
    TestAnimatorController* controller;
    AnimatorControllerPlayable* playable;
    FrameData frame;
};
}

TEST_F(ControllerPlayableTest, ParameterCallsAnswerWithResultCodes)
{
    EXPECT_EQ(kAnimatorNotInitialized, playable->SetTrigger(kGo));
    float value = 7.0F;
    EXPECT_EQ(kAnimatorNotInitialized, playable->GetFloat(kSpeed, value));
    EXPECT_EQ(0.0F, value);

    playable->SetAnimatorController(controller);
    EXPECT_EQ(kParameterMismatchType, playable->SetTrigger(kSpeed));
    EXPECT_EQ(kParameterDone, playable->GetFloat(kSpeed, value));
    EXPECT_EQ(1.0F, value) << "a refused call changes nothing";
    EXPECT_EQ(kParameterDoesNotExist, playable->SetTrigger(99));
    EXPECT_EQ(kParameterIsControlledByCurve, playable->SetFloat(kDriven, 2.0F));
    EXPECT_EQ(kParameterDone, playable->GetFloat(kDriven, value)) << "reads of a driven parameter are allowed";
    EXPECT_EQ(kParameterDone, playable->SetFloat(kSpeed, 3.0F));
    EXPECT_EQ(kParameterDone, playable->GetFloat(kSpeed, value));
    EXPECT_EQ(3.0F, value);
    int32_t integer = 5;
    EXPECT_EQ(kParameterMismatchType, playable->GetInteger(kSpeed, integer));
    EXPECT_EQ(0, integer);
}

TEST_F(ControllerPlayableTest, TheGraphIsALayerMixerOverOneMixerPerLayerWeighedByTheStateMachines)
{
    playable->SetAnimatorController(controller);
    AnimationLayerMixerPlayable* layers = playable->GetLayerMixer();
    ASSERT_NE(nullptr, layers);
    ASSERT_EQ(2, layers->GetInputCount());
    ASSERT_NE(nullptr, playable->GetLayerStateMixer(1));
    EXPECT_EQ(2, playable->GetLayerStateMixer(1)->GetInputCount());

    Frame();
    EXPECT_EQ(1.0F, layers->GetInputWeight(0)) << "layer 0 counts whole whatever its weight";
    EXPECT_EQ(0.0F, layers->GetInputWeight(1)) << "an empty state weighs nothing";
    ASSERT_EQ(kParameterDone, playable->SetTrigger(kGo));
    Frame();  // both layers start their transitions
    EXPECT_FALSE(Trigger(kGo)) << "consumed by a transition";
    Frame();  // layer 1 halfway into clip 1: auto weight 0.5 times layer weight 0.5
    EXPECT_FLOAT_EQ(0.25F, layers->GetInputWeight(1));

    ASSERT_EQ(kParameterDone, playable->SetTrigger(kUnused));
    Frame();
    EXPECT_TRUE(Trigger(kUnused)) << "no transition reads it";
}

TEST_F(ControllerPlayableTest, StateInfoReportsTheCurrentStateAndNoNextOutsideATransition)
{
    AnimatorStateInfo info;
    EXPECT_FALSE(playable->GetAnimatorStateInfo(0, kCurrentState, info));
    playable->SetAnimatorController(controller);
    Frame(0.25);
    ASSERT_TRUE(playable->GetAnimatorStateInfo(0, kCurrentState, info));
    EXPECT_EQ(100, info.fullPathHash);
    EXPECT_FLOAT_EQ(0.25F, info.normalizedTime);
    EXPECT_FLOAT_EQ(1.0F, info.length);
    EXPECT_FALSE(playable->GetAnimatorStateInfo(0, kNextState, info));
    playable->SetTrigger(kGo);
    Frame(0.25);
    ASSERT_TRUE(playable->GetAnimatorStateInfo(0, kNextState, info));
    EXPECT_EQ(200, info.fullPathHash);

    Logged().clear();
    SetLogEntryHandler(RecordLog);
    EXPECT_FALSE(playable->GetAnimatorStateInfo(5, kCurrentState, info));
    SetLogEntryHandler(nullptr);
    ASSERT_EQ(1u, Logged().size());
    EXPECT_NE(std::string::npos, Logged()[0].find("Invalid Layer Index '5'"));
}

TEST_F(ControllerPlayableTest, RecordedDataReplacesTheMemoryInPlaceWhenItFitsAndOnlyForcedFramesEvaluate)
{
    playable->SetAnimatorController(controller);
    Frame();
    playable->PrepareForPlayback(blobs);
    const size_t size = playable->GetMemory().m_PlaybackBlobSize;
    ASSERT_GT(size, 0u);
    const ControllerMemory* first = playable->GetMemory().m_Memory;
    float value = 0.0F;
    EXPECT_EQ(kParameterDone, playable->GetFloat(kSpeed, value)) << "the blob reads as the memory";
    EXPECT_EQ(1.0F, value);

    // A recorded memory of the same controller fits the block.
    memory::ZevuvazAllocator scratch(kMemAnimation);
    ControllerMemory* recorded = CreateControllerMemory(*controller->GetAsset(), scratch);
    recorded->m_LayerWeights[1] = 0.75F;
    playable->SetRecorderData(*recorded, blobs);
    EXPECT_EQ(first, playable->GetMemory().m_Memory);
    EXPECT_TRUE(playable->GetMemory().m_Memory->m_InPlayback);
    EXPECT_EQ(0.75F, playable->GetLayerWeight(1));
    EXPECT_EQ(nullptr, playable->GetLayerStateMixer(0)->GetAnimationInput(0)) << "the state machines' graphs are torn down";
    DestroyControllerMemory(recorded, scratch);

    // One of a controller with more layers needs a new block.
    TestController larger = description;
    larger.layers.push_back({0, 0, 1.0F});
    larger.layers.push_back({0, 0, 1.0F});
    memory::ChainedAllocator arena(4096);
    ControllerConstant* largerConstant = MakeTestController(larger, arena);
    recorded = CreateControllerMemory(*largerConstant, scratch);
    playable->SetRecorderData(*recorded, blobs);
    EXPECT_GT(playable->GetMemory().m_PlaybackBlobSize, size);
    EXPECT_TRUE(playable->GetMemory().m_Memory->m_InPlayback);
    DestroyControllerMemory(recorded, scratch);

    // In playback a frame evaluates only when forced.
    const uint32_t before = playable->GetStateMachineMemory(0)->m_CurrentStateIndex;
    playable->SetBool(kGo, true);
    Frame();
    EXPECT_TRUE(Trigger(kGo));
    frame.previousTime = frame.time;
    frame.time += 0.5;
    playable->PrepareFrame(frame, true);
    EXPECT_FALSE(Trigger(kGo));
    EXPECT_EQ(before, playable->GetStateMachineMemory(0)->m_CurrentStateIndex);
    EXPECT_TRUE(playable->IsInTransitionInternal(0));
}

TEST_F(ControllerPlayableTest, ANewConstantRebuildsTheMemoryAndTheGraph)
{
    playable->SetAnimatorController(controller);
    playable->SetFloat(kSpeed, 4.0F);
    TestController oneLayer = description;
    oneLayer.layers.pop_back();
    controller->Rebuild(oneLayer);
    Frame();
    EXPECT_EQ(1, playable->GetLayerCount());
    float value = 0.0F;
    playable->GetFloat(kSpeed, value);
    EXPECT_EQ(1.0F, value) << "the defaults again";
    EXPECT_EQ(1, playable->GetLayerMixer()->GetInputCount());
    dynamic_array<AnimatorControllerPlayable*> found(kMemTempAlloc);
    playable->CollectAnimatorControllerPlayables(found);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(playable, found[0]);
    dynamic_array<AnimationClip*> listed(kMemTempAlloc);
    playable->GetAnimationClips(listed);
    EXPECT_EQ(2u, listed.size());
}

TEST_F(ControllerPlayableTest, ACurveDrivenParameterTakesItsAnimatedValueAfterEvaluation)
{
    playable->SetAnimatorController(controller);
    const AnimationSet& set = *controller->GetAnimationSetBindings()->animationSet;
    ASSERT_NE(nullptr, set.m_AdditionalIndexArray);
    // Clip 1 (whose first curve drives parameter 4) plays once the transition is over.
    ASSERT_EQ(kParameterDone, playable->SetTrigger(kGo));
    Frame(1.0 / 60.0);
    Frame(1.0 / 60.0);

    memory::ZevuvazAllocator evaluation(kMemAnimation);
    AnimationPlayableEvaluationConstant constant;
    constant.m_ValueConstant = set.m_DynamicFullValuesConstant;
    ValueArray* defaults = CreateValueArray(set.m_DynamicFullValuesConstant, evaluation);
    constant.m_DefaultValues = defaults;
    constant.m_ClipBindings = set.m_ClipConstArray;
    constant.m_ClipCount = set.m_ClipCount;
    AvatarInput timing;
    AnimationPlayableEvaluationInput input;
    input.m_Timing = &timing;
    AnimationNodeState* state = CreateAnimationNodeState(set.m_DynamicFullValuesConstant, false, false, false, evaluation);
    AnimationPlayableEvaluationOutput output;
    output.m_NodeState = state;
    playable->AnimationPlayableAllocateRecursive(constant);
    playable->PreProcessAnimation(constant, *state);
    AnimationPlayableEvaluateBegin(constant, input, output);
    playable->ProcessAnimation(constant, input, output);

    // The parameter's layout entry is the fourth; its value in the evaluation layout:
    const int32_t driven = set.m_AdditionalIndexArray[3];
    ASSERT_GE(driven, 0);
    ASSERT_TRUE(state->m_Mask->m_FloatValues[driven]) << "the clip wrote it";
    const float animated = state->m_Values->m_FloatValues[driven];
    EXPECT_NE(0.0F, animated) << "a value other than the default, or the copy proves nothing";
    float value = -1.0F;
    ASSERT_EQ(kParameterDone, playable->GetFloat(kDriven, value));
    EXPECT_EQ(animated, value);
    float speed = 0.0F;
    playable->GetFloat(kSpeed, speed);
    EXPECT_EQ(1.0F, speed) << "a parameter no curve drives keeps its value";

    playable->DeallocateResourcesRecursive();
    DestroyAnimationNodeState(state, evaluation);
    DestroyValueArray(defaults, evaluation);
}
