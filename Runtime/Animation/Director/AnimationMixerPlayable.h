#pragma once
// The animation playable that blends its inputs by their port weights: one
// input at weight exactly 1 passes through, several are blended and divided
// by the weight sum, none clears the output.

#include "Runtime/Animation/Director/AnimationPlayable.h"

class AnimationMixerPlayable : public AnimationPlayable
{
public:
    ~AnimationMixerPlayable() override;
    // The blend's weights and the state each input processes into, made once for the layout.
    void AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant) override;
    void DeallocateResources() override;
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;

private:
    void DestroyBlendState();

    zevuvaz::ValueArrayWeight* m_Weights = nullptr;
    zevuvaz::animation::AnimationNodeState* m_NodeState = nullptr;
};
