#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"

#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/Word.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

namespace
{
const AnimationSet* SetOf(RuntimeAnimatorController* controller)
{
    const ZuvevEngine::Animation::AnimationSetBindings* bindings = controller != nullptr ? controller->GetAnimationSetBindings() : nullptr;
    return bindings != nullptr ? bindings->animationSet : nullptr;
}

void DestroyGraph(AnimationPlayable* node, memory::ZevuvazAllocator& alloc)
{
    node->DeallocateResourcesRecursive();
    node->DestroyRecursive(alloc);
}
}

namespace
{
// The hide flags of a controller's behaviour cloned for one playable.
const int kClonedBehaviourHideFlags = 61;

bool IsSharedBetweenAnimators(const MonoBehaviour& behaviour)
{
    return behaviour.GetScriptCache() != nullptr && behaviour.GetScriptCache()->isSharedBetweenAnimators;
}

// The method-cache slot of a message, -1 for none.
int MethodSlotOf(uint32_t message)
{
    for (int bit = 0; bit < 7; ++bit)
        if (message == (1u << bit))
            return kFirstRegisteredSlot + bit;
    return -1;
}
}

bool ::StateMachineBehaviourPlayer::FireStateBehaviour(const AnimatorStateInfo& info, int layer, uint32_t message)
{
    return FireBehaviour(StateKey{(uint32_t)info.fullPathHash, layer}, &info, 0, layer, message);
}

bool ::StateMachineBehaviourPlayer::FireStateMachineBehaviour(uint32_t stateMachineId, int layer, uint32_t message)
{
    return FireBehaviour(StateKey{stateMachineId, layer}, nullptr, (int32_t)stateMachineId, layer, message);
}

void ::StateMachineBehaviourPlayer::FireStateMachineMessage(uint32_t message, uint32_t fullPathId, int32_t layerIndex)
{
    FireStateMachineBehaviour(fullPathId, layerIndex, message);
}

bool ::StateMachineBehaviourPlayer::FireBehaviour(const StateKey& key, const AnimatorStateInfo* info, int32_t idArgument, int layer, uint32_t message)
{
    const StateMachineBehaviourVectorDescription* description = m_Sender.GetStateMachineBehaviourVectorDescription();
    if (description == nullptr)
        return false;
    auto range = description->m_StateMachineBehaviourRanges.find(key);
    if (range == description->m_StateMachineBehaviourRanges.end())
        return false;
    const std::vector<uint32_t>& indices = description->m_StateMachineBehaviourIndices;
    const bool stateCallback = info != nullptr;
    bool anyFinished = false;
    for (uint32_t i = range->second.m_StartIndex; i < range->second.m_StartIndex + range->second.m_Count; ++i)
    {
        if (!m_Sender.IsInitialized())
            break;
        // The description comes with the controller asset: an index past
        // either list names no behaviour.
        if (i >= indices.size())
            break;
        const dynamic_array<PPtr<MonoBehaviour>>& behaviours = m_Sender.GetStateMachineBehaviours();
        if (indices[i] >= behaviours.size())
            continue;
        MonoBehaviour* behaviour = behaviours[indices[i]];
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const int slot = MethodSlotOf(message);
        if (slot < 0)
        {
            DebugStringToFile(Format("Unknow Message ID: %x", message).c_str(), 0, __FILE__, __LINE__, kScriptingWarning,
                              m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
            continue;
        }
        ScriptingMethodVu2Rid method = behaviour->GetMethod(slot);
        if (method.IsNull())
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = behaviour->GetInstance();
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        ScriptingArguments& arguments = invocation.Arguments();
        arguments.AddObject(m_Owner != nullptr ? Scripting::ScriptingWrapperFor(m_Owner) : nullptr);
        if (stateCallback)
        {
            arguments.AddStruct(info);
            arguments.AddInt(layer);
        }
        else
            arguments.AddInt(idArgument);
        if (scripting_method_get_argument_count(method) == (stateCallback ? 4 : 3))
            arguments.AddObject(Playable::GetScriptInstance(m_ControllerPlayable));
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        anyFinished = anyFinished || exception == nullptr;
    }
    return anyFinished;
}

AnimatorControllerPlayable::AnimatorControllerPlayable() : m_BehaviourPlayer(*this)
{
}

const StateMachineBehaviourVectorDescription* AnimatorControllerPlayable::GetStateMachineBehaviourVectorDescription() const
{
    return m_Controller != nullptr ? m_Controller->GetStateMachineBehaviourVectorDescription() : nullptr;
}

void AnimatorControllerPlayable::SetupStateMachineBehaviours(Object* owner)
{
    if (m_Controller != nullptr && m_StateMachineBehaviours.empty() && m_Controller->GetAsset() != nullptr)
    {
        const std::vector<PPtr<MonoBehaviour>>& source = m_Controller->GetStateMachineBehaviours();
        m_StateMachineBehaviours.reserve(source.size());
        m_BehaviourPlayer.SetOwner(owner, this);
        for (const PPtr<MonoBehaviour>& reference : source)
        {
            MonoBehaviour* behaviour = reference;
            if (behaviour == nullptr || behaviour->GetClass() == nullptr)
                continue;
            if (IsSharedBetweenAnimators(*behaviour))
            {
                m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(behaviour));
                continue;
            }
            Object* clone = CloneObject(*behaviour);
            MonoBehaviour* cloned = dynamic_cast<MonoBehaviour*>(clone);
            m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(cloned));
            if (clone != nullptr)
                clone->SetHideFlags(kClonedBehaviourHideFlags);
        }
    }
    AnimationPlayable::SetupStateMachineBehaviours(owner);
}

void AnimatorControllerPlayable::CleanupStateMachineBehaviours()
{
    for (const PPtr<MonoBehaviour>& reference : m_StateMachineBehaviours)
    {
        MonoBehaviour* behaviour = reference;
        if (behaviour != nullptr && !IsSharedBetweenAnimators(*behaviour))
            DestroyObjectHighLevel(behaviour);
    }
    m_StateMachineBehaviours.clear();
    m_StateMachineBehaviours.shrink_to_fit();
    AnimationPlayable::CleanupStateMachineBehaviours();
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    ClearMemory();
}

void AnimatorControllerPlayable::SetAnimatorController(RuntimeAnimatorController* controller)
{
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    RebuildMemory();
}

void AnimatorControllerPlayable::RebuildMemory()
{
    ClearMemory();
    const ControllerConstant* constant = m_Controller != nullptr ? m_Controller->GetAsset() : nullptr;
    if (constant != nullptr)
    {
        m_Memory.m_Constant = constant;
        m_Memory.m_Input = CreateControllerInput(*constant, m_Allocator);
        m_Memory.m_Memory = CreateControllerMemory(*constant, m_Allocator);
        m_Memory.m_Workspace = CreateControllerWorkspace(*constant, m_Allocator);
        m_Memory.m_PlaybackBlobSize = 0;
        if (m_Memory.m_Input == nullptr || m_Memory.m_Memory == nullptr || m_Memory.m_Workspace == nullptr)
            ClearMemory();
    }
    GenerateGraph();
}

void AnimatorControllerPlayable::ClearMemory()
{
    DestroyControllerInput(m_Memory.m_Input, m_Allocator);
    if (m_Memory.m_PlaybackBlobSize != 0)
        m_PlaybackAllocator->Deallocate(m_Memory.m_Memory);
    else
        DestroyControllerMemory(m_Memory.m_Memory, m_Allocator);
    DestroyControllerWorkspace(m_Memory.m_Workspace, m_Allocator);
    m_Memory = Memory();
    for (uint32_t i = 0; i < m_MixerTableSize; ++i)
        m_Allocator.Deallocate(m_MixerTable[i].m_Mixers);
    m_Allocator.Deallocate(m_MixerTable);
    m_MixerTable = nullptr;
    m_MixerTableSize = 0;
}

void AnimatorControllerPlayable::SyncControllerConstant()
{
    if (m_Controller != nullptr && m_Controller->GetAsset() != m_Memory.m_Constant)
        RebuildMemory();
}

void AnimatorControllerPlayable::GenerateGraph()
{
    for (int port = GetInputCount() - 1; port >= 0; --port)
    {
        AnimationPlayable* input = GetAnimationInput(port);
        if (input == nullptr)
            continue;
        DisconnectNoTopologyChange(this, port);
        DestroyGraph(input, m_Allocator);
    }
    const ControllerConstant* constant = m_Memory.m_Constant;
    if (m_Controller == nullptr || constant == nullptr)
        return;
    AnimationLayerMixerPlayable* layers = Create<AnimationLayerMixerPlayable>(m_Allocator);
    if (layers == nullptr)
        return;
    ConnectNoTopologyChange(layers, this, 0, GetInputCount() == 0 ? -1 : 0);
    if (m_MixerTable == nullptr && constant->m_StateMachineCount != 0)
    {
        m_MixerTable = m_Allocator.ConstructArray<MixerTableEntry>(constant->m_StateMachineCount, 8);
        m_MixerTableSize = m_MixerTable != nullptr ? constant->m_StateMachineCount : 0;
        for (uint32_t i = 0; i < m_MixerTableSize; ++i)
        {
            const uint32_t motionSets = constant->m_StateMachineArray[i]->motionSetCount;
            m_MixerTable[i].m_Mixers = m_Allocator.ConstructArray<AnimationMixerPlayable*>(motionSets, 8);
            m_MixerTable[i].m_Count = m_MixerTable[i].m_Mixers != nullptr ? motionSets : 0;
        }
    }
    for (uint32_t i = 0; i < constant->m_LayerCount; ++i)
    {
        const LayerConstant& layer = *constant->m_LayerArray[i];
        AnimationMixerPlayable* mixer = Create<AnimationMixerPlayable>(m_Allocator);
        if (mixer == nullptr)
            continue;
        // Layer i is input i of the layer mixer.
        ConnectNoTopologyChange(mixer, layers, 0, -1);
        Playable::Connect(nullptr, mixer, 0, -1);
        Playable::Connect(nullptr, mixer, 0, -1);
        mixer->ClearTopologyChanged();
        if (layer.m_StateMachineIndex < m_MixerTableSize && layer.m_StateMachineMotionSetIndex < m_MixerTable[layer.m_StateMachineIndex].m_Count)
            m_MixerTable[layer.m_StateMachineIndex].m_Mixers[layer.m_StateMachineMotionSetIndex] = mixer;
    }
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    return GetInputCount() > 0 ? dynamic_cast<AnimationLayerMixerPlayable*>(GetAnimationInput(0)) : nullptr;
}

AnimationMixerPlayable* AnimatorControllerPlayable::GetLayerStateMixer(int layer) const
{
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    return layers != nullptr && layer < layers->GetInputCount() ? dynamic_cast<AnimationMixerPlayable*>(layers->GetAnimationInput(layer)) : nullptr;
}

void AnimatorControllerPlayable::PrepareFrame(const FrameData& frame, Playable*)
{
    PrepareFrame(frame, false);
}

void AnimatorControllerPlayable::PrepareFrame(const FrameData& frame, bool force)
{
    if (m_Controller == nullptr || GetLayerMixer() == nullptr || m_Memory.m_Memory == nullptr)
        return;
    SyncControllerConstant();
    if (m_Memory.m_Memory == nullptr || (!force && m_Memory.m_Memory->m_InPlayback))
        return;
    const float dt = (float)(frame.time - frame.previousTime);
    if (m_Memory.m_Memory->m_FirstEval == 0 && dt != 0.0F)
        m_Memory.m_Memory->m_FirstEval = 1;
    UpdateGraph(dt);
}

void AnimatorControllerPlayable::UpdateGraph(float dt)
{
    const ControllerConstant* constant = m_Memory.m_Constant;
    if (constant == nullptr)
        return;
    ControllerMemory& memory = *m_Memory.m_Memory;
    ControllerWorkspace& workspace = *m_Memory.m_Workspace;
    ValueArray& values = *memory.m_Values;
    if (workspace.m_ConsumedTriggers != nullptr)
        std::memset(workspace.m_ConsumedTriggers, 0, values.m_BoolCount);
    workspace.m_AnyOutputFlag = false;
    uint32_t overrideCount = 0;
    const ClipOverride* overrides = m_Controller->GetClipOverrides(overrideCount);
    for (uint32_t i = 0; i < constant->m_StateMachineCount; ++i)
    {
        StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Speed = m_Memory.m_Input->m_Speed;
        input.m_Values = &values;
        input.m_MotionSetWeights = workspace.m_MotionSetWeights;
        input.m_Enter = memory.m_FirstEval;
        input.m_BehaviourPlayer = &m_BehaviourPlayer;
        input.m_Overrides = overrides;
        input.m_OverrideCount = overrideCount;
        input.m_AnimationSet = SetOf(m_Controller);
        input.m_PlayableAllocator = &m_Allocator;
        input.m_GotoStateInfo = &m_GotoState;
        for (uint32_t j = 0; j < constant->m_LayerCount; ++j)
        {
            const LayerConstant& layer = *constant->m_LayerArray[j];
            if (layer.m_StateMachineIndex != i || workspace.m_MotionSetWeights == nullptr)
                continue;
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                input.m_LayerIndex = (int32_t)j;
                workspace.m_MotionSetWeights[0] = 1.0F;
            }
            else
                workspace.m_MotionSetWeights[layer.m_StateMachineMotionSetIndex] =
                    layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights[j] : 0.0F;
        }
        StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspace[i];
        machineWorkspace.m_ParameterConstant = constant->m_Values.Get();
        machineWorkspace.m_ConsumedTriggers = workspace.m_ConsumedTriggers;
        StateMachineOutput& output = *workspace.m_StateMachineOutput[i];
        for (uint32_t m = 0; m < output.m_MotionSetCount; ++m)
            output.m_TransitionMixers[m] = i < m_MixerTableSize && m < m_MixerTable[i].m_Count ? m_MixerTable[i].m_Mixers[m] : nullptr;
        EvaluateStateMachine(*constant->m_StateMachineArray[i], input, output, *memory.m_StateMachineMemory[i], machineWorkspace);
        if (m_BehaviourPlayer.IsSenderDisabled())
            return;
        workspace.m_AnyOutputFlag |= output.m_AnyOutputFlag;
    }
    // Triggers that a transition consumed are reset.
    for (uint32_t k = 0; workspace.m_ConsumedTriggers != nullptr && k < values.m_BoolCount; ++k)
        if (workspace.m_ConsumedTriggers[k])
            values.m_BoolValues[k] = false;
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    for (uint32_t i = 0; layers != nullptr && i < constant->m_LayerCount && (int)i < layers->GetInputCount(); ++i)
    {
        const LayerConstant& layer = *constant->m_LayerArray[i];
        float weight = 1.0F;
        if (i != 0)
        {
            const StateMachineMemory& machine = *memory.m_StateMachineMemory[layer.m_StateMachineIndex];
            const float autoWeight = layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount
                                         ? machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                         : 0.0F;
            weight = autoWeight * memory.m_LayerWeights[i];
        }
        layers->SetInputWeight((int)i, weight);
        layers->GetParameters((int)i).m_Additive = layer.m_LayerBlendingMode == kLayerBlendingModeAdditive;
    }
}

void AnimatorControllerPlayable::DeallocateResources()
{
    if (m_Allocated && m_Controller != nullptr)
    {
        m_Controller = nullptr;
        RebuildMemory();
    }
    AnimationPlayable::DeallocateResources();
}

void AnimatorControllerPlayable::PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationNodeState& state)
{
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    if (m_Controller == nullptr || layers == nullptr)
        return;
    m_TopologyChanged = false;
    layers->ClearTopologyChanged();
    for (int i = 0; m_Memory.m_Constant != nullptr && i < layers->GetInputCount() && i < (int)m_Memory.m_Constant->m_LayerCount; ++i)
    {
        if (AnimationPlayable* mixer = layers->GetAnimationInput(i))
        {
            const AnimationNodeState* kept = layers->GetLayerState(i);
            mixer->PreProcessAnimation(constant, kept != nullptr ? *kept : state);
        }
        layers->GetParameters(i).m_HumanMask = &m_Memory.m_Constant->m_LayerArray[i]->m_BodyMask;
    }
}

void AnimatorControllerPlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                                  const AnimationPlayableEvaluationInput& input,
                                                  AnimationPlayableEvaluationOutput& output)
{
    AnimationPlayable::ProcessAnimation(constant, input, output);
    const AnimationSet* set = SetOf(m_Controller);
    if (m_Controller == nullptr || m_Memory.m_Memory == nullptr || set == nullptr || set->m_AdditionalIndexArray == nullptr)
        return;
    // Curve-driven parameters take their animated values.
    ValueArrayCopy(constant.m_ValueConstant, output.m_NodeState->m_Values, m_Memory.m_Constant->m_Values.Get(),
                   m_Memory.m_Memory->m_Values.Get(), set->m_AdditionalIndexArray);
}

void AnimatorControllerPlayable::GetAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Controller == nullptr || m_Memory.m_Memory == nullptr)
        return;
    for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
        if (AnimationClip* resolved = dynamic_cast<AnimationClip*>(Object::IDToPointer(clip.GetInstanceID())))
            clips.push_back(resolved);
}

void AnimatorControllerPlayable::CollectAnimatorControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    playables.push_back(this);
    AnimationPlayable::CollectAnimatorControllerPlayables(playables);
}

void AnimatorControllerPlayable::ClearBindings()
{
    SyncControllerConstant();
    AnimationPlayable::ClearBindings();
}

void AnimatorControllerPlayable::AddObjectUser(UserList& users)
{
    if (m_Controller != nullptr)
        m_Controller->GetUserList().AddUser(users);
    AnimationPlayable::AddObjectUser(users);
}

Object* AnimatorControllerPlayable::GetAsset() const
{
    return m_Controller;
}

void AnimatorControllerPlayable::Destroy(memory::ZevuvazAllocator& alloc)
{
    ClearMemory();
    AnimationPlayable::Destroy(alloc);
}

int AnimatorControllerPlayable::GetLayerCount() const
{
    return IsInitialized() ? (int)m_Memory.m_Constant->m_LayerCount : 0;
}

bool AnimatorControllerPlayable::ValidateLayerIndex(int layer) const
{
    if (!IsInitialized())
        return false;
    if (layer >= 0 && layer < GetLayerCount())
        return true;
    DebugStringToFile(Format("Invalid Layer Index '%d'", layer).c_str(), 0, __FILE__, __LINE__, kScriptingWarning,
                      m_Controller != nullptr ? m_Controller->GetInstanceID() : 0);
    return false;
}

const StateMachineMemory* AnimatorControllerPlayable::GetStateMachineMemory(int layer) const
{
    const LayerConstant& constant = *m_Memory.m_Constant->m_LayerArray[layer];
    return m_Memory.m_Memory->m_StateMachineMemory[constant.m_StateMachineIndex].Get();
}

bool AnimatorControllerPlayable::IsInTransitionInternal(int layer) const
{
    return GetStateMachineMemory(layer)->m_InTransition;
}

float AnimatorControllerPlayable::GetLayerWeight(int layer) const
{
    return ValidateLayerIndex(layer) ? m_Memory.m_Memory->m_LayerWeights[layer] : 0.0F;
}

void AnimatorControllerPlayable::SetLayerWeight(int layer, float weight)
{
    if (ValidateLayerIndex(layer))
        m_Memory.m_Memory->m_LayerWeights[layer] = weight;
}

int AnimatorControllerPlayable::FindParameter(uint32_t id, bool write, uint32_t typeA, uint32_t typeB, const ValueConstant*& entry) const
{
    entry = nullptr;
    if (!IsInitialized())
        return kAnimatorNotInitialized;
    const ValueArrayConstant* layout = m_Memory.m_Constant->m_Values.Get();
    const int32_t at = FindValueIndex(layout, id);
    if (at < 0)
        return kParameterDoesNotExist;
    const AnimationSet* set = SetOf(m_Controller);
    if (write && set != nullptr && set->m_AdditionalIndexArray != nullptr && (uint32_t)at < set->m_AdditionalCount &&
        set->m_AdditionalIndexArray[at] != -1)
        return kParameterIsControlledByCurve;
    const ValueConstant& value = layout->m_ValueArray[at];
    if (value.m_Type != typeA && value.m_Type != typeB)
        return kParameterMismatchType;
    entry = &value;
    return kParameterDone;
}

int AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const
{
    const ValueConstant* entry;
    const int result = FindParameter(id, false, kValueFloat, kValueFloat, entry);
    value = result == kParameterDone ? m_Memory.m_Memory->m_Values->m_FloatValues[entry->m_Index] : 0.0F;
    return result;
}

int AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    const ValueConstant* entry;
    const int result = FindParameter(id, true, kValueFloat, kValueFloat, entry);
    if (result == kParameterDone)
        m_Memory.m_Memory->m_Values->m_FloatValues[entry->m_Index] = value;
    return result;
}

int AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const
{
    const ValueConstant* entry;
    const int result = FindParameter(id, false, kValueInt, kValueInt, entry);
    value = result == kParameterDone ? m_Memory.m_Memory->m_Values->m_IntValues[entry->m_Index] : 0;
    return result;
}

int AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    const ValueConstant* entry;
    const int result = FindParameter(id, true, kValueInt, kValueInt, entry);
    if (result == kParameterDone)
        m_Memory.m_Memory->m_Values->m_IntValues[entry->m_Index] = value;
    return result;
}

int AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    const ValueConstant* entry;
    const int result = FindParameter(id, false, kValueBool, kValueTrigger, entry);
    value = result == kParameterDone && m_Memory.m_Memory->m_Values->m_BoolValues[entry->m_Index];
    return result;
}

int AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    const ValueConstant* entry;
    const int result = FindParameter(id, true, kValueBool, kValueTrigger, entry);
    if (result == kParameterDone)
        m_Memory.m_Memory->m_Values->m_BoolValues[entry->m_Index] = value;
    return result;
}

int AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

int AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    return SetBool(id, true);
}

bool AnimatorControllerPlayable::GetAnimatorStateInfo(int layer, StateInfoIndex which, AnimatorStateInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const StateMachineMemory& memory = *GetStateMachineMemory(layer);
    uint32_t state = kNoDestination;
    if (which == kCurrentState)
        state = memory.m_CurrentStateIndex;
    else if (which == kNextState)
        state = memory.m_InTransition ? memory.m_NextStateIndex : kNoDestination;
    else if (which == kExitState)
        state = memory.m_ExitStateIndex;
    return GetAnimatorStateInfoFromStateIndex(layer, state, info);
}

bool AnimatorControllerPlayable::GetAnimatorStateInfoFromStateIndex(int layer, uint32_t stateIndex, AnimatorStateInfo& info) const
{
    const LayerConstant& layerConstant = *m_Memory.m_Constant->m_LayerArray[layer];
    const StateMachineConstant& machine = *m_Memory.m_Constant->m_StateMachineArray[layerConstant.m_StateMachineIndex];
    if (stateIndex >= machine.stateCount)
        return false;
    const StateMachineMemory& memory = *GetStateMachineMemory(layer);
    const StateConstant& state = *machine.states[stateIndex];
    info.nameHash = (int)state.nameId;
    info.pathHash = (int)state.m_PathID;
    info.fullPathHash = (int)state.fullPathId;
    info.speed = state.speed;
    info.tagHash = (int)state.tagId;
    info.loop = state.loop ? 1 : 0;
    if (stateIndex == memory.m_CurrentStateIndex)
    {
        info.normalizedTime = memory.m_CurrentStatePreviousTime;
        info.length = memory.m_CurrentStateDuration;
        info.speedMultiplier = memory.m_CurrentStateSpeedModifier;
    }
    else if (stateIndex == memory.m_NextStateIndex)
    {
        info.normalizedTime = memory.m_NextStatePreviousTime;
        info.length = memory.m_NextStateDuration;
        info.speedMultiplier = memory.m_NextStateSpeedModifier;
    }
    else
    {
        info.normalizedTime = 1.0F;
        info.length = memory.m_ExitStateDuration;
        info.speedMultiplier = memory.m_ExitStateSpeedModifier;
    }
    return true;
}

void AnimatorControllerPlayable::PrepareForPlayback(memory::Allocator& alloc)
{
    if (m_Memory.m_Memory == nullptr || m_Memory.m_PlaybackBlobSize != 0)
        return;
    BlobWrite::container_type blob(kMemTempAlloc);
    BlobWrite(blob, 0, -2).Transfer(*m_Memory.m_Memory, "Base");
    void* block = alloc.Allocate(blob.size(), 16);
    if (block == nullptr)
        return;
    std::memcpy(block, blob.data(), blob.size());
    DestroyControllerMemory(m_Memory.m_Memory, m_Allocator);
    m_Memory.m_Memory = static_cast<ControllerMemory*>(block);
    m_Memory.m_PlaybackBlobSize = blob.size();
    m_PlaybackAllocator = &alloc;
}

void AnimatorControllerPlayable::SetRecorderData(ControllerMemory& recorded, memory::Allocator& alloc)
{
    BlobWrite::container_type blob(kMemTempAlloc);
    BlobWrite(blob, 0, -2).Transfer(recorded, "Base");
    void* block = nullptr;
    if (m_Memory.m_PlaybackBlobSize != 0)
    {
        // The blob's current space, when the new one fits in it.
        memory::InPlaceAllocator space(m_Memory.m_Memory, m_Memory.m_PlaybackBlobSize);
        block = space.Allocate(blob.size(), 16);
        if (block == nullptr)
            m_PlaybackAllocator->Deallocate(m_Memory.m_Memory);
    }
    else if (m_Memory.m_Memory != nullptr)
        DestroyControllerMemory(m_Memory.m_Memory, m_Allocator);
    if (block == nullptr)
    {
        block = alloc.Allocate(blob.size(), 16);
        m_PlaybackAllocator = &alloc;
    }
    m_Memory.m_Memory = static_cast<ControllerMemory*>(block);
    m_Memory.m_PlaybackBlobSize = block != nullptr ? blob.size() : 0;
    if (block == nullptr)
        return;
    std::memcpy(block, blob.data(), blob.size());
    m_Memory.m_Memory->m_InPlayback = true;
    for (uint32_t i = 0; i < m_MixerTableSize; ++i)
        for (uint32_t m = 0; m < m_MixerTable[i].m_Count; ++m)
        {
            AnimationMixerPlayable* mixer = m_MixerTable[i].m_Mixers[m];
            if (mixer == nullptr)
                continue;
            for (int port : {1, 0})
            {
                if (port >= mixer->GetInputCount())
                    continue;
                if (AnimationPlayable* input = mixer->GetAnimationInput(port))
                {
                    DisconnectNoTopologyChange(mixer, port);
                    DestroyGraph(input, m_Allocator);
                }
            }
        }
}

void AnimatorControllerPlayable::ClearFirstEvaluationFlag()
{
    if (m_Controller != nullptr && m_Memory.m_Memory != nullptr && m_Memory.m_Memory->m_FirstEval == 1)
        m_Memory.m_Memory->m_FirstEval = 2;
}
