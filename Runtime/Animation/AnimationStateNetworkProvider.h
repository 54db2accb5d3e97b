#pragma once
// The legacy animation's answer to the networking code: each state of an
// Animation as (enabled, weight, time), read and applied. Records come from a
// peer: at most the component's state count is applied, and weights and
// times that are not finite are skipped.
//
// Threads: main thread.

#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkAnimationStateCount(Animation& animation) override;
    void GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* states, int count) override;
    void SetNetworkAnimationState(Animation& animation, const AnimationStateForNetwork* states, int count) override;
};

// Run by the animation manager's class initialiser and clean-up.
void InitializeAnimationStateNetworkProvider();
void CleanupAnimationStateNetworkProvider();
