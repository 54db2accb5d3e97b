#pragma once
// What the legacy networking code asks of the legacy animation: the states of
// an Animation component as records it can send and apply. The animation
// module registers its provider with SetIAnimationStateNetworkProvider.
//
// Threads: main thread.

class Animation;

// One state, as exchanged with the networking code.
struct AnimationStateForNetwork
{
    bool enabled;
    float weight;
    float time;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
    // Builds the states; the count the other two calls may be given.
    virtual int GetNetworkAnimationStateCount(Animation& animation) = 0;
    virtual void GetNetworkAnimationState(Animation& animation, AnimationStateForNetwork* states, int count) = 0;
    virtual void SetNetworkAnimationState(Animation& animation, const AnimationStateForNetwork* states, int count) = 0;
};
