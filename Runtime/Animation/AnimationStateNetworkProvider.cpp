#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

int AnimationStateNetworkProvider::GetNetworkAnimationStateCount(Animation& animation) { return animation.GetAnimationStateCount(); }

void AnimationStateNetworkProvider::GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* states, int count)
{
    count = std::min(count, animation.GetAnimationStateCount());
    for (int i = 0; i < count; ++i)
    {
        AnimationState& state = animation.GetAnimationStateAtIndex(i);
        states[i].enabled = state.GetEnabled();
        states[i].weight = state.GetWeight();
        states[i].time = (float)state.GetTime();
    }
}

void AnimationStateNetworkProvider::SetNetworkAnimationState(Animation& animation, const AnimationStateForNetwork* states, int count)
{
    count = std::min(count, animation.GetAnimationStateCount());
    for (int i = 0; i < count; ++i)
    {
        AnimationState& state = animation.GetAnimationStateAtIndex(i);
        state.SetEnabled(states[i].enabled);
        if (std::isfinite(states[i].weight))
            state.SetWeight(states[i].weight);
        if (std::isfinite(states[i].time))
            state.SetTime(states[i].time);
    }
}

void InitializeAnimationStateNetworkProvider()
{
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void CleanupAnimationStateNetworkProvider()
{
    delete GetIAnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(nullptr);
}
