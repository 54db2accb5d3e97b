#pragma once
// The animation playable that layers its inputs: each layer with a port
// weight above 0 is added over the ones before it, overriding or additive,
// under its value mask and human mask. A single layer passes through
// whatever its weight (a controller's first layer always counts whole).

#include "Runtime/Animation/Director/AnimationPlayable.h"

// How one input layers: set by the Animator (motion, value mask) and the
// controller playable (additive, human mask).
struct LayerParameters
{
    bool m_Motion = false;  // the layer carries root motion
    bool m_Additive = false;
    const zevuvaz::ValueArrayMask* m_ValueMask = nullptr;
    const zevuvaz::human::HumanPoseMask* m_HumanMask = nullptr;  // null: the input's
};

class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    AnimationLayerMixerPlayable();
    ~AnimationLayerMixerPlayable() override;

    // Keeps one layer parameter record per input (new ones all zero).
    bool SetInputConnection(Playable* source, int index) override;
    void DeallocateResources() override;
    // With kept layer states, one node state per input with the defaults.
    void AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant) override;
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;

    virtual LayerParameters& GetParameters(int layer) { return m_LayerParameters[layer]; }
    virtual const LayerParameters& GetParameters(int layer) const { return m_LayerParameters[layer]; }
    void SetKeepLayerStates(bool keep) { m_KeepLayerStates = keep; }
    // Layer i's state of the last evaluation (null without kept states).
    const zevuvaz::animation::AnimationNodeState* GetLayerState(int layer) const
    {
        return (size_t)layer < m_NodeStates.size() ? m_NodeStates[layer] : nullptr;
    }

private:
    AnimationPlayableEvaluationInput LayerInput(const AnimationPlayableEvaluationInput& input, int layer) const;
    void DestroyLayerStates();

    dynamic_array<zevuvaz::animation::AnimationNodeState*> m_NodeStates;
    dynamic_array<LayerParameters> m_LayerParameters;
    bool m_KeepLayerStates = true;
};
