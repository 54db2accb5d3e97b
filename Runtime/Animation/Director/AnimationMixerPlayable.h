#pragma once
// The animation playable that blends its inputs by their port weights: one
// input at weight exactly 1 passes through, several are blended and divided
// by the weight sum, none clears the output.

#include "Runtime/Animation/Director/AnimationPlayable.h"

class AnimationMixerPlayable : public AnimationPlayable
{
public:
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;
};
