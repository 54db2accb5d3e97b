#pragma once
// The animation playable that hands on a frozen pose: the state machine
// makes one for an interrupted transition and has it capture the node state
// of that frame (PreProcessAnimation with a capture pending).

#include "Runtime/Animation/Director/AnimationPlayable.h"

class AnimationPosePlayable : public AnimationPlayable
{
public:
    ~AnimationPosePlayable() override;

    void DeallocateResources() override;
    void AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant) override;
    // With a capture pending, the given state becomes the frozen pose.
    void PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                             const zevuvaz::animation::AnimationNodeState& state) override;
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;

    void SetCapturePending(bool pending) { m_CapturePending = pending; }
    const zevuvaz::animation::AnimationNodeState* GetNodeState() const { return m_NodeState; }

private:
    zevuvaz::animation::AnimationNodeState* m_NodeState = nullptr;
};
