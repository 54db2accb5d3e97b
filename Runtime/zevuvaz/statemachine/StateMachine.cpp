#include "Runtime/zevuvaz/statemachine/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"

using namespace zevuvaz::animation;

namespace zevuvaz
{
namespace statemachine
{
namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

enum WhichState
{
    kCurrent = 0,
    kNext = 1,
};

const StateConstant& StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return *constant.states[index];
}

bool FindFloat(const ValueArrayConstant* parameters, const ValueArray* values, uint32_t id, float& value)
{
    const int32_t at = FindValueIndex(parameters, id);
    if (at < 0 || values == nullptr)
        return false;
    const ValueConstant& entry = parameters->m_ValueArray[at];
    if (entry.m_Type != kValueFloat || entry.m_Index >= values->m_FloatCount)
        return false;
    value = values->m_FloatValues[entry.m_Index];
    return true;
}

bool FindBool(const ValueArrayConstant* parameters, const ValueArray* values, uint32_t id, bool& value)
{
    const int32_t at = FindValueIndex(parameters, id);
    if (at < 0 || values == nullptr)
        return false;
    const ValueConstant& entry = parameters->m_ValueArray[at];
    if ((entry.m_Type != kValueBool && entry.m_Type != kValueTrigger) || entry.m_Index >= values->m_BoolCount)
        return false;
    value = values->m_BoolValues[entry.m_Index];
    return true;
}

bool AllConditionsHold(const OffsetPtr<ConditionConstant>* conditions, uint32_t count, const ValueArrayConstant* parameters,
                       const ValueArray* values)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!EvaluateCondition(*conditions[i], parameters, values))
            return false;
    return true;
}

// The triggers that If conditions read are consumed by the transition that fired.
void ResetTriggerConditions(const OffsetPtr<ConditionConstant>* conditions, uint32_t count, StateMachineWorkspace& workspace)
{
    if (workspace.m_ConsumedTriggers == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        if (condition.mode != kConditionIf)
            continue;
        const int32_t at = FindValueIndex(workspace.m_ParameterConstant, condition.parameterId);
        if (at >= 0 && workspace.m_ParameterConstant->m_ValueArray[at].m_Type == kValueTrigger)
            workspace.m_ConsumedTriggers[workspace.m_ParameterConstant->m_ValueArray[at].m_Index] = true;
    }
}

bool SenderDisabled(const StateMachineInput& input)
{
    return input.m_BehaviourPlayer != nullptr && input.m_BehaviourPlayer->IsSenderDisabled();
}

AnimationMixerPlayable* StateMixer(const StateMachineOutput& output, uint32_t motionSet, WhichState which)
{
    AnimationMixerPlayable* transition = output.m_TransitionMixers[motionSet];
    if (transition == nullptr || transition->GetInputCount() <= (int)which)
        return nullptr;
    // Null too for the pose holder of an interrupted transition.
    return dynamic_cast<AnimationMixerPlayable*>(transition->GetAnimationInput(which));
}

void DestroyNode(AnimationPlayable* node, memory::ZevuvazAllocator& alloc)
{
    if (node == nullptr)
        return;
    node->DeallocateResourcesRecursive();
    node->DestroyRecursive(alloc);
}

void SetMessageOnChildStates(const StateMachineOutput& output, uint32_t message, WhichState which)
{
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
        if (AnimationMixerPlayable* mixer = StateMixer(output, m, which))
            for (int i = 0; i < mixer->GetInputCount(); ++i)
                if (AnimationPlayable* child = mixer->GetAnimationInput(i))
                    child->SetStateMachineMessage(mixer->GetInputWeight(i) > 0.0F ? message : kStateMachineMessageNone);
}

uint32_t GetActiveChildCount(const StateMachineOutput& output, const StateMachineMemory& memory, uint32_t motionSet, WhichState which)
{
    AnimationMixerPlayable* transition = output.m_TransitionMixers[motionSet];
    if (transition->GetAnimationInput(which) == nullptr)
        return 0;
    if (which == kCurrent && memory.m_InInterruptedTransition)
        return 1;  // the pose holder
    AnimationMixerPlayable* mixer = StateMixer(output, motionSet, which);
    if (mixer == nullptr)
        return 0;
    uint32_t active = 0;
    for (int i = 0; i < mixer->GetInputCount(); ++i)
        if (mixer->GetInputWeight(i) != 0.0F)
            ++active;
    return active;
}

AnimationClip* ClipOfLeaf(const StateMachineInput& input, int32_t clipIndex)
{
    const AnimationSet* set = input.m_AnimationSet;
    if (set == nullptr || clipIndex < 0 || (uint32_t)clipIndex >= set->m_ClipCount)
        return nullptr;
    AnimationClip* clip = set->m_ClipConstArray[clipIndex].m_Clip;
    for (uint32_t i = 0; clip != nullptr && i < input.m_OverrideCount; ++i)
        if (input.m_Overrides[i].m_Original == clip && input.m_Overrides[i].m_Override != nullptr)
            return input.m_Overrides[i].m_Override;
    return clip;
}

// One clip playable per leaf of the state's tree, in node order, so that a
// leaf's index among the leaves names its input (a leaf whose clip is
// missing keeps its place with a clip playable that plays nothing).
AnimationMixerPlayable* CreateStateMixer(const StateConstant& state, uint32_t motionSet, const StateMachineInput& input)
{
    memory::ZevuvazAllocator& alloc = *input.m_PlayableAllocator;
    AnimationMixerPlayable* mixer = AnimationPlayable::Create<AnimationMixerPlayable>(alloc);
    if (mixer == nullptr)
        return nullptr;
    const BlendTreeConstant* tree = GetBlendTreeConstant(state, motionSet);
    for (uint32_t n = 0; tree != nullptr && n < tree->nodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree->nodes[n];
        if (node.clipIndex == -1)
            continue;
        AnimationClipPlayable* clip = AnimationPlayable::Create<AnimationClipPlayable>(alloc);
        if (clip == nullptr)
            break;
        clip->SetClip(ClipOfLeaf(input, node.clipIndex));
        clip->SetPlayState(kPlayStatePaused);
        AnimationPlayable::ConnectNoTopologyChange(clip, mixer, 0, -1);
    }
    return mixer;
}

void StartState(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                const StateMachineMemory& memory, WhichState which)
{
    const StateConstant& state = StateAt(constant, which == kCurrent ? memory.m_CurrentStateIndex : memory.m_NextStateIndex);
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        AnimationMixerPlayable* transition = output.m_TransitionMixers[m];
        if (AnimationPlayable* old = transition->GetAnimationInput(which))
        {
            AnimationPlayable::DisconnectNoTopologyChange(transition, which);
            DestroyNode(old, *input.m_PlayableAllocator);
        }
        AnimationMixerPlayable* mixer = CreateStateMixer(state, m, input);
        if (mixer != nullptr)
            AnimationPlayable::ConnectNoTopologyChange(mixer, transition, 0, which);
    }
}

// The current state's graph goes; the next state's becomes the current one.
void EndTransition(const StateMachineInput& input, StateMachineOutput& output)
{
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        AnimationMixerPlayable* transition = output.m_TransitionMixers[m];
        if (AnimationPlayable* current = transition->GetAnimationInput(kCurrent))
        {
            AnimationPlayable::DisconnectNoTopologyChange(transition, kCurrent);
            DestroyNode(current, *input.m_PlayableAllocator);
        }
        if (AnimationPlayable* next = transition->GetAnimationInput(kNext))
        {
            AnimationPlayable::DisconnectNoTopologyChange(transition, kNext);
            AnimationPlayable::ConnectNoTopologyChange(next, transition, 0, kCurrent);
        }
    }
}

// A pose holder in place of the state's mixer inputs: it keeps the pose it
// captures when the graph is next prepared.
AnimationPosePlayable* CreatePoseHolder(const StateMachineInput& input)
{
    AnimationPosePlayable* pose = AnimationPlayable::Create<AnimationPosePlayable>(*input.m_PlayableAllocator);
    if (pose != nullptr)
        pose->SetCapturePending(true);
    return pose;
}

float DoBlendTreeEvaluation(const StateConstant& state, StateMachineOutput& output, StateMachineWorkspace& workspace,
                            const StateMachineInput& input, WhichState which)
{
    bool mirror = state.mirror;
    bool mirrorParameter;
    if (state.mirrorParamId != 0 && FindBool(workspace.m_ParameterConstant, input.m_Values, state.mirrorParamId, mirrorParameter))
        mirror = mirrorParameter;
    float cycle = state.cycleOffset;
    if (state.cycleOffsetParamId != 0)
        FindFloat(workspace.m_ParameterConstant, input.m_Values, state.cycleOffsetParamId, cycle);
    cycle = std::min(std::max(cycle, 0.0F), 1.0F);

    StateWorkspace& trees = *workspace.m_StateWorkspace;
    float duration = 0.0F;
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        const BlendTreeConstant* tree = GetBlendTreeConstant(state, m);
        AnimationMixerPlayable* mixer = StateMixer(output, m, which);
        if (tree == nullptr || mixer == nullptr)
            continue;
        for (int i = 0; i < mixer->GetInputCount(); ++i)
            mixer->SetInputWeight(i, 0.0F);
        BlendTreeInput& treeInput = *trees.m_BlendTreeInputs[m];
        treeInput.m_ParameterConstant = workspace.m_ParameterConstant;
        treeInput.m_Values = input.m_Values;
        BlendTreeOutput& leaves = *trees.m_BlendTreeOutputs[m];
        EvaluateBlendTree(*tree, treeInput, leaves, *trees.m_BlendTreeWorkspaces[m], input.m_AnimationSet);
        for (uint32_t l = 0; l < leaves.leafCount && leaves.leaves[l].clipIndex != -1; ++l)
        {
            const BlendTreeLeafOutput& leaf = leaves.leaves[l];
            mixer->SetInputWeight(leaf.leafIndex, leaf.weight);
            AnimationClipPlayable* clip = leaf.leafIndex < mixer->GetInputCount()
                                              ? dynamic_cast<AnimationClipPlayable*>(mixer->GetAnimationInput(leaf.leafIndex))
                                              : nullptr;
            if (clip == nullptr)
                continue;
            clip->SetSpeed(state.speed * leaf.timeScale);
            clip->SetMirror(mirror != leaf.mirror);
            clip->SetCycleOffset(cycle + leaf.cycleOffset + (mirror ? 0.5F : 0.0F));
            AnimatorStateInfo info = clip->GetStateInfo();
            info.nameHash = (int)state.nameId;
            info.pathHash = (int)state.m_PathID;
            info.fullPathHash = (int)state.fullPathId;
            info.tagHash = (int)state.tagId;
            info.loop = state.loop ? 1 : 0;
            clip->SetStateInfo(info);
        }
        float later = 1.0F;
        for (uint32_t l = m + 1; l < output.m_MotionSetCount; ++l)
            if (GetBlendTreeConstant(state, l) != nullptr)
                later *= 1.0F - (input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[l] : 0.0F);
        const float weight = input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[m] : (m == 0 ? 1.0F : 0.0F);
        duration += later * leaves.duration * weight;
    }
    return duration;
}

void EvaluateState(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                   StateMachineMemory& memory, StateMachineWorkspace& workspace, WhichState which, bool continueDynamic)
{
    const StateConstant& state = StateAt(constant, which == kCurrent ? memory.m_CurrentStateIndex : memory.m_NextStateIndex);
    float d = DoBlendTreeEvaluation(state, output, workspace, input, which);
    if (d == 0.0F)
        d = 1.0F;
    float modifier = 1.0F;
    if (state.speedParamId != 0)
        FindFloat(workspace.m_ParameterConstant, input.m_Values, state.speedParamId, modifier);
    (which == kCurrent ? memory.m_CurrentStateSpeedModifier : memory.m_NextStateSpeedModifier) = modifier;
    const float s = modifier * std::fabs(state.speed) * input.m_Speed;
    const float duration = s == 0.0F ? kInfinity : d / std::fabs(s);
    (which == kCurrent ? memory.m_CurrentStateDuration : memory.m_NextStateDuration) = duration;
    const float step = s * input.m_DeltaTime / d;

    float& stored = which == kCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    GotoStateInfo none;
    none.m_NormalizedTime = memory.m_TransitionOffset;
    GotoStateInfo& request = input.m_GotoStateInfo != nullptr ? *input.m_GotoStateInfo : none;
    const float offset = std::isinf(duration) ? 0.0F : request.m_TimeOffset / duration;
    float previous = stored, t;
    if (memory.m_ActiveGotoState && request.m_StateID == 0)
    {
        t = request.m_NormalizedTime + offset;
        previous = t - step;
        memory.m_ActiveGotoState = false;
        request.m_TimeOffset = 0.0F;
    }
    else if (continueDynamic)
    {
        t = memory.m_NextStatePreviousTime + offset;
        previous = t - step;
        request.m_TimeOffset = 0.0F;
    }
    else
        t = previous + step;

    const uint32_t newMessage = input.m_Enter == 1 ? kStateMachineMessageClipEnter : kStateMachineMessageClipUpdate;
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        AnimationMixerPlayable* mixer = StateMixer(output, m, which);
        if (mixer == nullptr)
            continue;
        for (int i = 0; i < mixer->GetInputCount(); ++i)
        {
            AnimationClipPlayable* clip = dynamic_cast<AnimationClipPlayable*>(mixer->GetAnimationInput(i));
            if (clip == nullptr)
                continue;
            if (clip->GetStateMachineMessage() == kStateMachineMessageNone && mixer->GetInputWeight(i) > 0.0F)
                clip->SetStateMachineMessage(newMessage);
            const float length = clip->GetClip() != nullptr ? clip->GetClip()->GetAverageDuration() : 0.0F;
            clip->SetTime(previous * length);
            clip->SetTime(t * length);
            AnimatorStateInfo info = clip->GetStateInfo();
            info.normalizedTime = t;
            info.length = duration;
            info.speed = state.speed;
            info.speedMultiplier = modifier;
            clip->SetStateInfo(info);
            clip->SetTransitionRecord(&memory);
            clip->SetClipValuesOnly(state.writeDefaultValues);
        }
        if (mixer->GetInputCount() == 0 && !state.writeDefaultValues)
            if (AnimationPosePlayable* pose = CreatePoseHolder(input))
                AnimationPlayable::ConnectNoTopologyChange(pose, mixer, 0, -1);
    }
    uint32_t& message = which == kCurrent ? output.m_CurrentMessage : output.m_NextMessage;
    if (message == kStateMachineMessageNone)
        message = newMessage;
    stored = t;
}

// The state a destination leads to through its selectors: 0 when a selector
// has no satisfied transition, when the sender goes away, and after as many
// hops as there are selectors (a chain that leads back to itself).
uint32_t EvaluateSelectors(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineMemory& memory,
                           StateMachineWorkspace& workspace, uint32_t destination)
{
    for (uint32_t hops = 0;; ++hops)
    {
        if (SenderDisabled(input) || destination == kNoDestination)
            return 0;
        if (destination < kSelectorStateEncoding)
            return destination;
        if (hops >= constant.selectorCount)
            return 0;
        const SelectorStateConstant& selector = *constant.selectors[destination - kSelectorStateEncoding];
        memory.m_TransitionType |= selector.isEntry ? 2u : 4u;
        if (input.m_BehaviourPlayer != nullptr && input.m_BehaviourPlayer->HasStateMachineBehaviours())
        {
            input.m_BehaviourPlayer->FireStateMachineMessage(
                selector.isEntry ? kStateMachineMessageMachineEnter : kStateMachineMessageMachineExit, selector.fullPathId,
                input.m_LayerIndex);
            if (SenderDisabled(input))
                return 0;
        }
        const SelectorTransitionConstant* taken = nullptr;
        for (uint32_t i = 0; i < selector.transitionCount && taken == nullptr; ++i)
        {
            const SelectorTransitionConstant& transition = *selector.transitions[i];
            if (AllConditionsHold(transition.conditions.Get(), transition.conditionCount, workspace.m_ParameterConstant, input.m_Values))
                taken = &transition;
        }
        if (taken == nullptr)
            return 0;
        ResetTriggerConditions(taken->conditions.Get(), taken->conditionCount, workspace);
        destination = taken->destination;
    }
}

struct TransitionPass
{
    bool started = false;
    bool tested = false;
    TransitionResult last;
};

// Tests the list in order; the first that fires and may run starts.
bool EvaluateTransitions(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                         StateMachineMemory& memory, StateMachineWorkspace& workspace, const OffsetPtr<TransitionConstant>* list,
                         uint32_t count, int32_t sourceIndex, float c, float p, TransitionPass& pass)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *list[i];
        const TransitionResult result = EvaluateTransition(transition, workspace.m_ParameterConstant, input.m_Values, c, p);
        pass.tested = true;
        pass.last = result;
        if (!result.m_Do)
            continue;
        if (!transition.canTransitionToSelf && !memory.m_InTransition && transition.destination == memory.m_CurrentStateIndex)
            continue;
        ResetTriggerConditions(transition.conditions.Get(), transition.conditionCount, workspace);
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = EvaluateSelectors(constant, input, memory, workspace, transition.destination);
        if (SenderDisabled(input))
            return false;
        memory.m_TransitionIndex = (int32_t)i;
        memory.m_TransitionSourceStateIndex = sourceIndex;
        memory.m_TransitionDuration = transition.duration;
        memory.m_TransitionOffset = transition.offset;
        memory.m_TransitionTime = 0.0F;
        memory.m_TransitionStartTime = transition.hasExitTime ? transition.exitTime : c;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.hasFixedDuration;
        if (input.m_GotoStateInfo != nullptr)
        {
            GotoStateInfo& request = *input.m_GotoStateInfo;
            request.m_StateID = 0;
            request.m_NormalizedTime = transition.offset;
            request.m_TimeOffset = std::isinf(memory.m_CurrentStateDuration) ? 0.0F : result.m_Offset * memory.m_CurrentStateDuration;
        }
        output.m_NextMessage = kStateMachineMessageClipEnter;
        pass.started = true;
        return true;
    }
    return false;
}

const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = (uint32_t)memory.m_TransitionIndex;
    if (memory.m_TransitionSourceStateIndex < 0)
        return index < constant.anyStateTransitionCount ? constant.anyStateTransitions[index].Get() : nullptr;
    if ((uint32_t)memory.m_TransitionSourceStateIndex >= constant.stateCount)
        return nullptr;
    const StateConstant& state = StateAt(constant, (uint32_t)memory.m_TransitionSourceStateIndex);
    return index < state.transitionCount ? state.transitions[index].Get() : nullptr;
}

// Which list a running transition came from: any state, the current state, or the next state's.
uint32_t GetTransitionSourceKind(const StateMachineMemory& memory)
{
    if (memory.m_TransitionSourceStateIndex < 0)
        return kSourceAnyState;
    return (uint32_t)memory.m_TransitionSourceStateIndex == memory.m_CurrentStateIndex ? kSourceCurrentState : kSourceNextState;
}

bool ValidDestination(const StateMachineConstant& constant, uint32_t destination)
{
    return destination == kNoDestination || destination < constant.stateCount ||
           (destination >= kSelectorStateEncoding && destination - kSelectorStateEncoding < constant.selectorCount);
}

bool ValidConditions(const OffsetPtr<ConditionConstant>* conditions, uint32_t count)
{
    if (count != 0 && conditions == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (conditions[i].IsNull())
            return false;
    return true;
}

bool ValidTransitions(const StateMachineConstant& constant, const OffsetPtr<TransitionConstant>* list, uint32_t count)
{
    if (count != 0 && list == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (list[i].IsNull())
            return false;
        const TransitionConstant& transition = *list[i];
        if (!ValidDestination(constant, transition.destination) ||
            !ValidConditions(transition.conditions.Get(), transition.conditionCount))
            return false;
    }
    return true;
}
}

void StateConstant::InitializeClass()
{
    RegisterAllowNameConversion("StateConstant", "m_ID", "m_PathID");
}

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& alloc)
{
    StateMachineMemory* memory = alloc.Construct<StateMachineMemory>(8);
    if (memory == nullptr)
        return nullptr;
    memory->m_MotionSetCount = constant.motionSetCount;
    if (constant.motionSetCount != 0)
    {
        float* weights = alloc.ConstructArray<float>(constant.motionSetCount, 4);
        if (weights == nullptr)
        {
            alloc.Deallocate(memory);
            return nullptr;
        }
        memory->m_MotionSetAutoWeightArray.Set(weights);
    }
    memory->m_CurrentStateIndex = constant.defaultState;
    memory->m_TransitionIndex = -1;
    memory->m_TransitionSourceStateIndex = -1;
    memory->m_TransitionType = 1;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    alloc.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    alloc.Deallocate(memory);
}

StateWorkspace* CreateStateWorkspace(const StateMachineConstant& constant, uint32_t nodeCount, memory::Allocator& alloc)
{
    StateWorkspace* workspace = alloc.Construct<StateWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t n = constant.motionSetCount;
    workspace->m_MotionSetCount = n;
    workspace->m_BlendTreeInputs = alloc.ConstructArray<BlendTreeInput*>(n, 8);
    workspace->m_BlendTreeOutputs = alloc.ConstructArray<BlendTreeOutput*>(n, 8);
    workspace->m_BlendTreeWorkspaces = alloc.ConstructArray<BlendTreeWorkspace*>(n, 8);
    bool failed = n != 0 && (workspace->m_BlendTreeInputs == nullptr || workspace->m_BlendTreeOutputs == nullptr ||
                             workspace->m_BlendTreeWorkspaces == nullptr);
    const uint32_t leaves = GetMaxBlendTreeLeafCount(constant);
    for (uint32_t m = 0; m < n && !failed; ++m)
    {
        workspace->m_BlendTreeInputs[m] = CreateBlendTreeInput(nullptr, nullptr, alloc);
        workspace->m_BlendTreeOutputs[m] = CreateBlendTreeOutput(leaves, alloc);
        workspace->m_BlendTreeWorkspaces[m] = CreateBlendTreeWorkspace(nodeCount, alloc);
        failed = workspace->m_BlendTreeInputs[m] == nullptr || workspace->m_BlendTreeOutputs[m] == nullptr ||
                 workspace->m_BlendTreeWorkspaces[m] == nullptr;
    }
    if (failed)
    {
        DestroyStateWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    for (uint32_t m = 0; m < workspace->m_MotionSetCount; ++m)
    {
        if (workspace->m_BlendTreeInputs != nullptr)
            DestroyBlendTreeInput(workspace->m_BlendTreeInputs[m], alloc);
        if (workspace->m_BlendTreeOutputs != nullptr)
            DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[m], alloc);
        if (workspace->m_BlendTreeWorkspaces != nullptr)
            DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[m], alloc);
    }
    alloc.Deallocate(workspace->m_BlendTreeInputs);
    alloc.Deallocate(workspace->m_BlendTreeOutputs);
    alloc.Deallocate(workspace->m_BlendTreeWorkspaces);
    alloc.Deallocate(workspace);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount, memory::Allocator& alloc)
{
    StateMachineWorkspace* workspace = alloc.Construct<StateMachineWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_StateWorkspace = CreateStateWorkspace(constant, nodeCount, alloc);
    if (workspace->m_StateWorkspace == nullptr)
    {
        alloc.Deallocate(workspace);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    DestroyStateWorkspace(workspace->m_StateWorkspace, alloc);
    alloc.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, memory::Allocator& alloc)
{
    StateMachineOutput* output = alloc.Construct<StateMachineOutput>(8);
    if (output == nullptr)
        return nullptr;
    output->m_CurrentMessage = output->m_NextMessage = kStateMachineMessageNone;
    output->m_MotionSetCount = constant.motionSetCount;
    output->m_TransitionMixers = alloc.ConstructArray<AnimationMixerPlayable*>(constant.motionSetCount, 8);
    if (constant.motionSetCount != 0 && output->m_TransitionMixers == nullptr)
    {
        alloc.Deallocate(output);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    alloc.Deallocate(output->m_TransitionMixers);
    alloc.Deallocate(output);
}

bool CreateTransitionMixers(StateMachineOutput& output, memory::ZevuvazAllocator& playables)
{
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        AnimationMixerPlayable* mixer = AnimationPlayable::Create<AnimationMixerPlayable>(playables);
        output.m_TransitionMixers[m] = mixer;
        if (mixer == nullptr)
            return false;
        // Input 0 for the current state's mixer, input 1 for the next state's.
        Playable::Connect(nullptr, mixer, 0, -1);
        Playable::Connect(nullptr, mixer, 0, -1);
    }
    return true;
}

void DestroyTransitionMixers(StateMachineOutput& output, memory::ZevuvazAllocator& playables)
{
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        DestroyNode(output.m_TransitionMixers[m], playables);
        output.m_TransitionMixers[m] = nullptr;
    }
}

const BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.blendTreeIndexCount)
        return nullptr;
    const int32_t index = state.blendTreeIndices[motionSet];
    if (index < 0 || (uint32_t)index >= state.blendTreeCount)
        return nullptr;
    return state.blendTrees[index].Get();
}

uint32_t GetMaxBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.stateCount; ++s)
        for (uint32_t m = 0; m < constant.motionSetCount; ++m)
            if (const BlendTreeConstant* tree = GetBlendTreeConstant(StateAt(constant, s), m))
                largest = std::max(largest, tree->nodeCount);
    return largest;
}

uint32_t GetMaxBlendTreeLeafCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.stateCount; ++s)
        for (uint32_t m = 0; m < constant.motionSetCount; ++m)
            if (const BlendTreeConstant* tree = GetBlendTreeConstant(StateAt(constant, s), m))
                largest = std::max(largest, GetBlendTreeLeafCount(*tree));
    return largest;
}

bool IsValidStateMachine(const StateMachineConstant& constant, uint32_t clipCount, uint32_t leafCapacity)
{
    if ((constant.stateCount != 0 && constant.states.IsNull()) || (constant.selectorCount != 0 && constant.selectors.IsNull()))
        return false;
    if (constant.stateCount != 0 && constant.defaultState >= constant.stateCount)
        return false;
    if (!ValidTransitions(constant, constant.anyStateTransitions.Get(), constant.anyStateTransitionCount))
        return false;
    for (uint32_t s = 0; s < constant.selectorCount; ++s)
    {
        if (constant.selectors[s].IsNull())
            return false;
        const SelectorStateConstant& selector = *constant.selectors[s];
        if (selector.transitionCount != 0 && selector.transitions.IsNull())
            return false;
        for (uint32_t i = 0; i < selector.transitionCount; ++i)
        {
            if (selector.transitions[i].IsNull())
                return false;
            const SelectorTransitionConstant& transition = *selector.transitions[i];
            if (!ValidDestination(constant, transition.destination) ||
                !ValidConditions(transition.conditions.Get(), transition.conditionCount))
                return false;
        }
    }
    for (uint32_t s = 0; s < constant.stateCount; ++s)
    {
        if (constant.states[s].IsNull())
            return false;
        const StateConstant& state = *constant.states[s];
        if (!ValidTransitions(constant, state.transitions.Get(), state.transitionCount))
            return false;
        if (state.blendTreeIndexCount != constant.motionSetCount || (state.blendTreeIndexCount != 0 && state.blendTreeIndices.IsNull()) ||
            (state.blendTreeCount != 0 && state.blendTrees.IsNull()))
            return false;
        for (uint32_t m = 0; m < state.blendTreeIndexCount; ++m)
        {
            const int32_t index = state.blendTreeIndices[m];
            if (index < -1 || index >= (int32_t)state.blendTreeCount)
                return false;
        }
        for (uint32_t t = 0; t < state.blendTreeCount; ++t)
            if (state.blendTrees[t].IsNull() || !IsValidBlendTree(*state.blendTrees[t], clipCount, leafCapacity))
                return false;
    }
    return true;
}

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* parameters, const ValueArray* values)
{
    const int32_t at = FindValueIndex(parameters, condition.parameterId);
    if (at < 0 || values == nullptr)
        return false;
    const ValueConstant& entry = parameters->m_ValueArray[at];
    switch (entry.m_Type)
    {
        case kValueBool:
        case kValueTrigger:
        {
            if (entry.m_Index >= values->m_BoolCount)
                return false;
            const bool set = values->m_BoolValues[entry.m_Index];
            return (condition.mode == kConditionIf && set) || (condition.mode == kConditionIfNot && !set);
        }
        case kValueInt:
        {
            if (entry.m_Index >= values->m_IntCount)
                return false;
            const float value = (float)values->m_IntValues[entry.m_Index];
            switch (condition.mode)
            {
                case kConditionEquals: return value == condition.threshold;
                case kConditionNotEqual: return value != condition.threshold;
                case kConditionGreater: return value > condition.threshold;
                case kConditionLess: return value < condition.threshold;
                default: return false;
            }
        }
        case kValueFloat:
        {
            if (entry.m_Index >= values->m_FloatCount)
                return false;
            const float value = values->m_FloatValues[entry.m_Index];
            return (condition.mode == kConditionGreater && value > condition.threshold) ||
                   (condition.mode == kConditionLess && value < condition.threshold);
        }
        default:
            return false;
    }
}

TransitionResult EvaluateTransition(const TransitionConstant& transition, const ValueArrayConstant* parameters,
                                    const ValueArray* values, float c, float p)
{
    TransitionResult result;
    result.m_Do = transition.conditionCount != 0;
    if (transition.hasExitTime)
    {
        const float e = transition.exitTime;
        bool fired = false;
        if (e <= 1.0F)
        {
            const float fc = c - std::trunc(c), fp = p - std::trunc(p);
            const float fpLooped = fc < fp ? fp - 1.0F : fp;
            const float fcLooped = fc < fp ? fc + 1.0F : fc;
            if (fpLooped < e && e <= fc)
            {
                fired = true;
                result.m_Offset = fc - e;
            }
            else if (fp < e && e <= fcLooped)
            {
                fired = true;
                result.m_Offset = fcLooped - e;
            }
        }
        else if (p < e && e <= c)
        {
            fired = true;
            result.m_Offset = c - e;
        }
        if (!fired)
        {
            result.m_Do = false;
            return result;
        }
        result.m_Do = true;
    }
    if (result.m_Do && !AllConditionsHold(transition.conditions.Get(), transition.conditionCount, parameters, values))
        result.m_Do = false;
    return result;
}

int32_t GetStateIndex(const StateMachineConstant& constant, uint32_t key)
{
    for (uint32_t s = 0; s < constant.stateCount; ++s)
    {
        const StateConstant& state = StateAt(constant, s);
        if (state.fullPathId == key || state.m_PathID == key || state.nameId == key)
            return (int32_t)s;
    }
    return -1;
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    output.m_Interrupted = false;
    if (constant.stateCount == 0)
    {
        for (uint32_t m = 0; m < memory.m_MotionSetCount; ++m)
            memory.m_MotionSetAutoWeightArray[m] = 0.0F;
        return;
    }
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
        if (output.m_TransitionMixers[m] == nullptr || output.m_TransitionMixers[m]->GetInputCount() < 2)
            return;  // no graph to drive
    output.m_CurrentMessage = output.m_NextMessage = kStateMachineMessageNone;
    SetMessageOnChildStates(output, kStateMachineMessageNone, kCurrent);
    SetMessageOnChildStates(output, kStateMachineMessageNone, kNext);
    if (memory.m_EndTransitionPending)
    {
        EndTransition(input, output);
        memory.m_EndTransitionPending = false;
    }
    if (output.m_MotionSetCount != 0 && output.m_TransitionMixers[0]->GetAnimationInput(kCurrent) == nullptr)
        StartState(constant, input, output, memory, kCurrent);
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
        output.m_TransitionMixers[m]->SetInputWeight(kCurrent, 1.0F);

    // 5. The current state.
    const float currentBefore = memory.m_CurrentStatePreviousTime;
    if (!memory.m_InInterruptedTransition)
        EvaluateState(constant, input, output, memory, workspace, kCurrent, false);
    output.m_AnyOutputFlag = StateAt(constant, memory.m_CurrentStateIndex).outputFlag;
    for (uint32_t m = 0; m < output.m_MotionSetCount && m < memory.m_MotionSetCount; ++m)
        memory.m_MotionSetAutoWeightArray[m] = GetActiveChildCount(output, memory, m, kCurrent) != 0 ? 1.0F : 0.0F;
    const bool wasInTransition = memory.m_InTransition;

    // 7. A go-to request.
    bool started = false;
    GotoStateInfo* request = input.m_GotoStateInfo;
    if (memory.m_ActiveGotoState && request != nullptr)
    {
        const int32_t target = GetStateIndex(constant, request->m_StateID);
        if (target >= 0)
        {
            memory.m_ActiveGotoState = false;
            memory.m_NextStateIndex = (uint32_t)target;
            memory.m_TransitionIndex = memory.m_TransitionSourceStateIndex = -1;
            memory.m_InTransition = memory.m_InDynamicTransition = true;
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = request->m_NormalizedTime;
            memory.m_TransitionStartTime = currentBefore;
            memory.m_TransitionTime = request->m_TransitionTime;
            memory.m_FixedTransition = request->m_FixedDuration;
            memory.m_NextStatePreviousTime = request->m_NormalizedTime + request->m_TransitionTime;
            output.m_Interrupted = wasInTransition;
            output.m_NextMessage = kStateMachineMessageClipEnter;
            started = true;
        }
    }
    if (input.m_BehaviourPlayer == nullptr)
        return;

    // 9. The transition passes.
    const TransitionConstant* running = wasInTransition ? GetTransitionConstant(constant, memory) : nullptr;
    uint32_t lists[3];
    uint32_t passes = 0;
    lists[passes++] = kSourceAnyState;
    if (running == nullptr && !wasInTransition)
        lists[passes++] = kSourceCurrentState;
    else if (running != nullptr)
    {
        switch (running->interruptionSource)
        {
            case kInterruptNone: passes = 0; break;
            case kInterruptSource: lists[passes++] = kSourceCurrentState; break;
            case kInterruptDestination: lists[passes++] = kSourceNextState; break;
            case kInterruptSourceThenDestination:
                lists[passes++] = kSourceCurrentState;
                lists[passes++] = kSourceNextState;
                break;
            case kInterruptDestinationThenSource:
                lists[passes++] = kSourceNextState;
                lists[passes++] = kSourceCurrentState;
                break;
            default: passes = 0; break;
        }
    }
    else
        passes = 0;  // a go-to transition: nothing interrupts it by list
    uint32_t orderedPass = 3, ownKind = 0;
    if (wasInTransition && running != nullptr && running->orderedInterruption)
    {
        ownKind = GetTransitionSourceKind(memory);
        for (uint32_t k = 0; k < passes; ++k)
            if (lists[k] == ownKind)
                orderedPass = k;
    }
    TransitionPass pass;
    for (uint32_t k = 0; k < passes && !memory.m_InDynamicTransition && !pass.started && !started; ++k)
    {
        if (k > orderedPass)
            break;
        const uint32_t kind = lists[k];
        const OffsetPtr<TransitionConstant>* list;
        uint32_t count;
        int32_t source;
        float c, p;
        if (kind == kSourceAnyState)
        {
            list = constant.anyStateTransitions.Get();
            count = constant.anyStateTransitionCount;
            source = -1;
            c = memory.m_CurrentStatePreviousTime;
            p = currentBefore;
        }
        else
        {
            const uint32_t stateIndex = kind == kSourceNextState ? memory.m_NextStateIndex : memory.m_CurrentStateIndex;
            const StateConstant& state = StateAt(constant, stateIndex);
            list = state.transitions.Get();
            count = state.transitionCount;
            source = (int32_t)stateIndex;
            if (kind == kSourceNextState)
            {
                c = memory.m_NextStatePreviousTime;
                p = c - input.m_DeltaTime * input.m_Speed / memory.m_NextStateDuration;
            }
            else
            {
                c = memory.m_CurrentStatePreviousTime;
                p = currentBefore;
            }
        }
        if (k == orderedPass && ownKind != kSourceNextState)
            count = std::min(count, (uint32_t)std::max(memory.m_TransitionIndex, 0));
        EvaluateTransitions(constant, input, output, memory, workspace, list, count, source, c, p, pass);
        if (SenderDisabled(input))
            return;
        output.m_Interrupted = wasInTransition && pass.started;
    }
    started |= pass.started;

    // 10. An interrupted blend is frozen in a pose holder.
    if (output.m_Interrupted)
    {
        for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
        {
            AnimationMixerPlayable* transition = output.m_TransitionMixers[m];
            if (AnimationPlayable* current = transition->GetAnimationInput(kCurrent))
            {
                AnimationPlayable::DisconnectNoTopologyChange(transition, kCurrent);
                DestroyNode(current, *input.m_PlayableAllocator);
            }
            if (AnimationPosePlayable* pose = CreatePoseHolder(input))
                AnimationPlayable::ConnectNoTopologyChange(pose, transition, 0, kCurrent);
        }
        memory.m_InInterruptedTransition = true;
    }

    // 11. The running transition.
    if (!memory.m_InTransition)
        return;
    if (started || (output.m_MotionSetCount != 0 && StateMixer(output, 0, kNext) == nullptr))
        StartState(constant, input, output, memory, kNext);
    const TransitionConstant* transition = GetTransitionConstant(constant, memory);
    const bool fixed = memory.m_FixedTransition || (transition != nullptr && transition->hasFixedDuration);
    float step = 0.0F;
    if (!(pass.tested && pass.last.m_Do))
    {
        const float per = fixed ? 1.0F : (memory.m_CurrentStateDuration == 0.0F ? 1.0F : memory.m_CurrentStateDuration);
        step = input.m_DeltaTime * input.m_Speed / per;
    }
    const float scale = fixed ? (std::isinf(memory.m_CurrentStateDuration) ? 1.0F : memory.m_CurrentStateDuration) : 1.0F;
    const float o = pass.tested ? pass.last.m_Offset : 0.0F;
    if (memory.m_TransitionDuration == 0.0F)
        memory.m_TransitionTime += 1.0F;
    else
        memory.m_TransitionTime += (step + o * scale) / memory.m_TransitionDuration;
    const float blend = std::min(std::max(memory.m_TransitionTime, 0.0F), 1.0F);

    EvaluateState(constant, input, output, memory, workspace, kNext, started && memory.m_InDynamicTransition);
    output.m_AnyOutputFlag |= StateAt(constant, memory.m_NextStateIndex).outputFlag;
    if (started)
        SetMessageOnChildStates(output, kStateMachineMessageClipEnter, kNext);
    for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        const uint32_t current = GetActiveChildCount(output, memory, m, kCurrent);
        const uint32_t next = GetActiveChildCount(output, memory, m, kNext);
        float nextWeight;
        float* autoWeight = m < memory.m_MotionSetCount ? &memory.m_MotionSetAutoWeightArray[m] : nullptr;
        if (current == 0 && next != 0)
        {
            if (autoWeight != nullptr)
                *autoWeight = blend;
            nextWeight = 1.0F;
        }
        else if (next == 0 && current != 0)
        {
            if (autoWeight != nullptr)
                *autoWeight = 1.0F - blend;
            nextWeight = 0.0F;
        }
        else
            nextWeight = blend;
        output.m_TransitionMixers[m]->SetInputWeight(kCurrent, 1.0F - nextWeight);
        output.m_TransitionMixers[m]->SetInputWeight(kNext, nextWeight);
    }
    if (memory.m_TransitionTime >= 1.0F)
    {
        memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
        memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
        output.m_CurrentMessage = kStateMachineMessageClipExit;
        SetMessageOnChildStates(output, kStateMachineMessageClipExit, kCurrent);
        memory.m_InTransition = memory.m_InInterruptedTransition = memory.m_InDynamicTransition = false;
        memory.m_TransitionTime = memory.m_TransitionOffset = 0.0F;
        memory.m_TransitionIndex = memory.m_TransitionSourceStateIndex = -1;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
        memory.m_EndTransitionPending = true;
    }
}
}
}
