#include "Runtime/Animation/Director/AnimationPlayable.h"

#include "Runtime/Allocator/MemoryLabels.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

AnimationPlayable::AnimationPlayable() : m_Allocator(kMemAnimation)
{
    m_IsAnimationNode = true;
}

AnimationPlayable::~AnimationPlayable() = default;

void AnimationPlayable::DeallocateResources()
{
    m_Allocated = false;
    Playable::DeallocateResources();
}

bool AnimationPlayable::SetInputConnection(Playable* source, int index)
{
    const bool connected = Playable::SetInputConnection(source, index);
    m_TopologyChanged = true;
    return connected;
}

AnimationPlayable* AnimationPlayable::GetAnimationInput(int port) const
{
    Playable* input = ConnectedPlayable(m_Connections->inputs[port]);
    return input != nullptr && input->IsAnimationNode() ? static_cast<AnimationPlayable*>(input) : nullptr;
}

void AnimationPlayable::AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant&)
{
    m_Allocated = true;
}

void AnimationPlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                         const AnimationPlayableEvaluationInput& input,
                                         AnimationPlayableEvaluationOutput& output)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->ProcessAnimation(constant, input, output);
}

void AnimationPlayable::GetAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->GetAnimationClips(clips);
}

void AnimationPlayable::PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationNodeState& state)
{
    m_TopologyChanged = false;
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->PreProcessAnimation(constant, state);
}

void AnimationPlayable::PrepareAnimationEvents(float weight, dynamic_array<AnimationClipEventInfo>& events)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->PrepareAnimationEvents(weight * m_Connections->inputs[i].weight, events);
}

void AnimationPlayable::CollectAnimatorControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CollectAnimatorControllerPlayables(playables);
}

void AnimationPlayable::SetupStateMachineBehaviours(Object* owner)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->SetupStateMachineBehaviours(owner);
}

void AnimationPlayable::CleanupStateMachineBehaviours()
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CleanupStateMachineBehaviours();
}

void AnimationPlayable::ClearBindings()
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->ClearBindings();
}

void AnimationPlayable::AddObjectUser(UserList& users)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->AddObjectUser(users);
}

bool AnimationPlayable::ComputeNeedsBindingRebuilded()
{
    bool needed = m_TopologyChanged;
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            needed |= node->ComputeNeedsBindingRebuilded();
    return needed;
}

void AnimationPlayable::DestroyRecursive(memory::ZevuvazAllocator& alloc)
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->DestroyRecursive(alloc);
    Destroy(alloc);
}

void AnimationPlayable::Destroy(memory::ZevuvazAllocator& alloc)
{
    this->~AnimationPlayable();
    alloc.Deallocate(this);
}

void AnimationPlayable::AnimationPlayableAllocateRecursive(const AnimationPlayableEvaluationConstant& constant)
{
    AnimationPlayableAllocate(constant);
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->AnimationPlayableAllocateRecursive(constant);
}

void AnimationPlayable::DeallocateResourcesRecursive()
{
    for (int i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->DeallocateResourcesRecursive();
    DeallocateResources();
}

bool AnimationPlayable::ConnectNoTopologyChange(AnimationPlayable* source, AnimationPlayable* target, int sourceOutputPort,
                                                int targetInputPort)
{
    const bool connected = Playable::Connect(source, target, sourceOutputPort, targetInputPort);
    if (source != nullptr)
        source->m_TopologyChanged = false;
    if (target != nullptr)
        target->m_TopologyChanged = false;
    return connected;
}

void AnimationPlayable::DisconnectNoTopologyChange(AnimationPlayable* target, int inputPort)
{
    Playable::Disconnect(target, inputPort);
    if (target != nullptr)
        target->m_TopologyChanged = false;
}

const human::HumanPoseMask& FullBodyHumanMask()
{
    static const human::HumanPoseMask kFullBody = human::FullBodyMask();
    return kFullBody;
}

const human::HumanPoseMask& HumanMaskOf(const AnimationPlayableEvaluationInput& input)
{
    return input.m_HumanMask != nullptr ? *input.m_HumanMask : FullBodyHumanMask();
}

void AnimationNodeStateClear(const AnimationPlayableEvaluationConstant& constant, AnimationNodeState& state)
{
    SetValueMask(state.m_Mask, false);
    if ((constant.m_RootMotion || constant.m_Human) && state.m_MotionOutput != nullptr)
        MotionOutputClear(*state.m_MotionOutput);
    if (constant.m_Human)
    {
        if (state.m_HumanPose != nullptr)
            human::HumanPoseClear(*state.m_HumanPose);
        if (state.m_HumanPoseBase != nullptr)
            human::HumanPoseClear(*state.m_HumanPoseBase);
    }
}

void AnimationPlayableEvaluateBegin(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput&,
                                    AnimationPlayableEvaluationOutput& output)
{
    AnimationNodeStateClear(constant, *output.m_NodeState);
}

void AnimationPlayableEvaluateEnd(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                                  AnimationPlayableEvaluationOutput& output)
{
    AnimationNodeState& state = *output.m_NodeState;
    InvertValueMask(state.m_Mask);
    ValueArrayCopy(constant.m_DefaultValues, state.m_Values, state.m_Mask);
    if ((!constant.m_RootMotion && !constant.m_Human) || state.m_MotionOutput == nullptr)
        return;
    MotionOutput& motion = *state.m_MotionOutput;
    const float dt = input.m_Timing != nullptr ? input.m_Timing->m_DeltaTime : 0.0F;
    motion.m_DeltaTime = dt;
    if (input.m_Timing != nullptr && input.m_Timing->m_LinearVelocityBlending)
        return;
    if (dt != 0.0F)
    {
        motion.m_Velocity = motion.m_Velocity / math::float4(dt);
        motion.m_AngularVelocity = motion.m_AngularVelocity / math::float4(dt);
    }
    else
    {
        motion.m_Velocity = math::float4(0.0F);
        motion.m_AngularVelocity = math::float4(0.0F);
    }
}
