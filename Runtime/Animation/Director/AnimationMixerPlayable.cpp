#include "Runtime/Animation/Director/AnimationMixerPlayable.h"


using namespace zevuvaz;
using namespace zevuvaz::animation;

AnimationMixerPlayable::~AnimationMixerPlayable()
{
    DestroyBlendState();
}

void AnimationMixerPlayable::DestroyBlendState()
{
    DestroyValueArrayWeight(m_Weights, m_Allocator);
    DestroyAnimationNodeState(m_NodeState, m_Allocator);
    m_Weights = nullptr;
    m_NodeState = nullptr;
}

void AnimationMixerPlayable::AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant)
{
    if (m_Allocated)
        return;
    m_Weights = CreateValueArrayWeight(constant.m_ValueConstant, m_Allocator);
    m_NodeState = CreateAnimationNodeState(constant.m_ValueConstant, constant.m_RootMotion, constant.m_Human, !constant.m_SecondPose,
                                           m_Allocator);
    m_Allocated = true;
}

void AnimationMixerPlayable::DeallocateResources()
{
    DestroyBlendState();
    AnimationPlayable::DeallocateResources();
}

void AnimationMixerPlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                              const AnimationPlayableEvaluationInput& input,
                                              AnimationPlayableEvaluationOutput& output)
{
    int weighted = 0, first = -1;
    for (int i = 0; i < GetInputCount(); ++i)
        if (GetAnimationInput(i) != nullptr && m_Connections->inputs[i].weight > 0.0F)
        {
            if (first < 0)
                first = i;
            ++weighted;
        }
    AnimationNodeState& out = *output.m_NodeState;
    if (weighted == 0)
    {
        AnimationNodeStateClear(constant, out);
        return;
    }
    if (weighted == 1 && m_Connections->inputs[first].weight == 1.0F)
    {
        GetAnimationInput(first)->ProcessAnimation(constant, input, output);
        return;
    }

    const bool motion = constant.m_RootMotion || constant.m_Human;
    const human::HumanPoseMask& mask = HumanMaskOf(input);
    ValueArrayBlendBegin(out.m_Mask);
    if (motion && out.m_MotionOutput != nullptr)
        MotionOutputBlendBegin(*out.m_MotionOutput, constant.m_RootMotion, constant.m_Human);
    if (constant.m_Human)
    {
        if (out.m_HumanPose != nullptr)
            human::HumanPoseBlendBegin(*out.m_HumanPose);
        if (out.m_HumanPoseBase != nullptr)
            human::HumanPoseBlendBegin(*out.m_HumanPoseBase);
    }
    // Made at allocation; a mixer evaluated before it is allocated gets none.
    ValueArrayWeight* weights = m_Weights;
    AnimationNodeState* node = m_NodeState;
    if (weights == nullptr || node == nullptr)
    {
        AnimationNodeStateClear(constant, out);
        return;
    }
    AnimationPlayableEvaluationOutput nodeOutput{node};
    float weightSum = 0.0F;
    for (int i = 0; i < GetInputCount(); ++i)
    {
        AnimationPlayable* source = GetAnimationInput(i);
        const float w = m_Connections->inputs[i].weight;
        if (source == nullptr || !(w > 0.0F))
            continue;
        source->ProcessAnimation(constant, input, nodeOutput);
        ValueArrayBlendNode(out.m_Values, weights, out.m_Mask, node->m_Values, node->m_Mask, w);
        if (motion && out.m_MotionOutput != nullptr && node->m_MotionOutput != nullptr)
            MotionOutputBlendNode(*out.m_MotionOutput, *node->m_MotionOutput, w, constant.m_RootMotion, constant.m_Human, mask);
        if (constant.m_Human)
        {
            if (out.m_HumanPose != nullptr && node->m_HumanPose != nullptr)
                human::HumanPoseBlendNode(*out.m_HumanPose, *node->m_HumanPose, w);
            if (out.m_HumanPoseBase != nullptr && node->m_HumanPoseBase != nullptr)
                human::HumanPoseBlendNode(*out.m_HumanPoseBase, *node->m_HumanPoseBase, w);
        }
        weightSum += w;
    }
    ValueArrayBlendEnd(out.m_Values, out.m_Mask, weights, constant.m_DefaultValues);
    if (motion && out.m_MotionOutput != nullptr)
        MotionOutputBlendEnd(*out.m_MotionOutput, constant.m_RootMotion, constant.m_Human, mask, weightSum);
    if (constant.m_Human)
    {
        if (out.m_HumanPose != nullptr)
            human::HumanPoseBlendEnd(*out.m_HumanPose, weightSum);
        if (out.m_HumanPoseBase != nullptr)
            human::HumanPoseBlendEnd(*out.m_HumanPoseBase, weightSum);
    }
}
