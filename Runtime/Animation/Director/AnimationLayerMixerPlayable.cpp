#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"

#include "Runtime/Allocator/MemoryLabels.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

AnimationLayerMixerPlayable::AnimationLayerMixerPlayable() : m_NodeStates(kMemAnimation), m_LayerParameters(kMemAnimation)
{
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    DestroyLayerStates();
}

void AnimationLayerMixerPlayable::DestroyLayerStates()
{
    for (AnimationNodeState* state : m_NodeStates)
        DestroyAnimationNodeState(state, m_Allocator);
    m_NodeStates.clear();
}

bool AnimationLayerMixerPlayable::SetInputConnection(Playable* source, int index)
{
    if (!AnimationPlayable::SetInputConnection(source, index))
        return false;
    m_LayerParameters.resize_initialized(GetInputCount(), LayerParameters());
    return true;
}

void AnimationLayerMixerPlayable::DeallocateResources()
{
    DestroyLayerStates();
    AnimationPlayable::DeallocateResources();
}

void AnimationLayerMixerPlayable::AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant)
{
    if (m_Allocated)
        return;
    m_Allocated = true;
    if (!m_KeepLayerStates)
        return;
    for (int i = 0; i < GetInputCount(); ++i)
    {
        AnimationNodeState* state =
            CreateAnimationNodeState(constant.m_ValueConstant, constant.m_RootMotion, constant.m_Human, !constant.m_SecondPose, m_Allocator);
        if (state != nullptr && constant.m_DefaultValues != nullptr)
            ValueArrayCopy(constant.m_DefaultValues, state->m_Values);
        m_NodeStates.push_back(state);
    }
}

AnimationPlayableEvaluationInput AnimationLayerMixerPlayable::LayerInput(const AnimationPlayableEvaluationInput& input, int layer) const
{
    AnimationPlayableEvaluationInput layerInput = input;
    const LayerParameters& parameters = m_LayerParameters[layer];
    layerInput.m_Additive = parameters.m_Additive;
    if (parameters.m_HumanMask != nullptr)
        layerInput.m_HumanMask = parameters.m_HumanMask;
    const AnimationNodeState* kept = GetLayerState(layer);
    layerInput.m_CurrentValues = kept != nullptr ? kept->m_Values : nullptr;
    return layerInput;
}

void AnimationLayerMixerPlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                                   const AnimationPlayableEvaluationInput& input,
                                                   AnimationPlayableEvaluationOutput& output)
{
    AnimationNodeState& out = *output.m_NodeState;
    const bool motion = constant.m_RootMotion || constant.m_Human;
    const int count = std::min<int>(GetInputCount(), (int)m_LayerParameters.size());
    if (count == 1)
    {
        // One layer: it is the output, whatever its port weight.
        const AnimationPlayableEvaluationInput layerInput = LayerInput(input, 0);
        if (AnimationPlayable* source = GetAnimationInput(0))
            source->ProcessAnimation(constant, layerInput, output);
        else
            AnimationNodeStateClear(constant, out);
        if (m_LayerParameters[0].m_ValueMask != nullptr)
            AndValueMask(out.m_Mask, m_LayerParameters[0].m_ValueMask);
        if (constant.m_Human && out.m_HumanPose != nullptr && layerInput.m_HumanMask != nullptr)
            human::HumanPoseClear(*out.m_HumanPose, *layerInput.m_HumanMask);
        if (AnimationNodeState* kept = m_NodeStates.empty() ? nullptr : m_NodeStates[0])
            CopyAnimationNodeState(out, *kept, constant.m_RootMotion, constant.m_Human, FullBodyHumanMask());
        return;
    }

    SetValueMask(out.m_Mask, true);
    if (motion && out.m_MotionOutput != nullptr)
        MotionOutputClear(*out.m_MotionOutput);
    if (constant.m_Human)
    {
        if (out.m_HumanPose != nullptr)
            human::HumanPoseClear(*out.m_HumanPose);
        if (out.m_HumanPoseBase != nullptr)
            human::HumanPoseClear(*out.m_HumanPoseBase);
    }
    memory::ZevuvazAllocator temp(kMemTempAlloc);
    AnimationNodeState* shared = nullptr;
    const human::Human* human = constant.m_Avatar != nullptr && constant.m_Avatar->isHuman() ? constant.m_Avatar->m_Human.Get() : nullptr;
    for (int i = 0; i < count; ++i)
    {
        AnimationPlayable* source = GetAnimationInput(i);
        const float w = m_Connections->inputs[i].weight;
        if (source == nullptr || !(w > 0.0F))
            continue;
        AnimationNodeState* node = GetLayerState(i) != nullptr ? m_NodeStates[i] : nullptr;
        if (node == nullptr)
        {
            if (shared == nullptr)
                shared = CreateAnimationNodeState(constant.m_ValueConstant, constant.m_RootMotion, constant.m_Human,
                                                  !constant.m_SecondPose, temp);
            node = shared;
            if (node == nullptr)
                break;
        }
        const LayerParameters& parameters = m_LayerParameters[i];
        const AnimationPlayableEvaluationInput layerInput = LayerInput(input, i);
        AnimationPlayableEvaluationOutput nodeOutput{node};
        source->ProcessAnimation(constant, layerInput, nodeOutput);
        if (parameters.m_ValueMask != nullptr)
            AndValueMask(node->m_Mask, parameters.m_ValueMask);
        ValueArrayAdd(constant.m_DefaultValues, node->m_Values, node->m_Mask, w, parameters.m_Additive, out.m_Values, out.m_Mask);
        human::HumanPoseMask mask = HumanMaskOf(layerInput);
        if (!parameters.m_Additive && motion && out.m_MotionOutput != nullptr && node->m_MotionOutput != nullptr)
            MotionAddOverrideLayer(*out.m_MotionOutput, *node->m_MotionOutput, w, constant.m_RootMotion && parameters.m_Motion,
                                   constant.m_Human, mask);
        if (constant.m_Human && out.m_HumanPose != nullptr && node->m_HumanPose != nullptr)
        {
            // Hand muscles only where the avatar has the hand.
            mask.set(human::kMaskLeftHand, mask.test(human::kMaskLeftHand) && human != nullptr && human->m_LeftHandPresent);
            mask.set(human::kMaskRightHand, mask.test(human::kMaskRightHand) && human != nullptr && human->m_RightHandPresent);
            auto layer = parameters.m_Additive ? &human::HumanPoseAddAdditiveLayer : &human::HumanPoseAddOverrideLayer;
            layer(*out.m_HumanPose, *node->m_HumanPose, w, mask);
            if (mask.test(human::kMaskRootIndex) && out.m_HumanPoseBase != nullptr && node->m_HumanPoseBase != nullptr)
                layer(*out.m_HumanPoseBase, *node->m_HumanPoseBase, w, mask);
        }
    }
    DestroyAnimationNodeState(shared, temp);
    InvertValueMask(out.m_Mask);
}
