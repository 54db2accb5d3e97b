#include "Runtime/Animation/Director/AnimationPosePlayable.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

AnimationPosePlayable::~AnimationPosePlayable()
{
    DestroyAnimationNodeState(m_NodeState, m_Allocator);
}

void AnimationPosePlayable::DeallocateResources()
{
    if (m_Allocated)
    {
        DestroyAnimationNodeState(m_NodeState, m_Allocator);
        m_NodeState = nullptr;
    }
    AnimationPlayable::DeallocateResources();
}

void AnimationPosePlayable::AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant)
{
    if (m_Allocated)
        return;
    m_NodeState = CreateAnimationNodeState(constant.m_ValueConstant, constant.m_RootMotion, constant.m_Human,
                                           !constant.m_SecondPose, m_Allocator);
    m_Allocated = true;
}

void AnimationPosePlayable::PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationNodeState& state)
{
    if (m_CapturePending && m_NodeState != nullptr)
    {
        CopyAnimationNodeState(state, *m_NodeState, constant.m_RootMotion, constant.m_Human, FullBodyHumanMask());
        m_CapturePending = false;
    }
    AnimationPlayable::PreProcessAnimation(constant, state);
}

void AnimationPosePlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                             const AnimationPlayableEvaluationInput& input,
                                             AnimationPlayableEvaluationOutput& output)
{
    if (m_NodeState == nullptr)
    {
        AnimationNodeStateClear(constant, *output.m_NodeState);
        return;
    }
    CopyAnimationNodeState(*m_NodeState, *output.m_NodeState, constant.m_RootMotion, constant.m_Human, HumanMaskOf(input));
}
