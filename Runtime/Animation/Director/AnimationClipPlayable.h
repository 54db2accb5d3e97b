#pragma once
// The animation playable that samples one clip: it advances its time once
// per frame in PrepareFrame, and its ProcessAnimation turns the clip at that
// time into values, a mask, root motion and (for a human) a pose in the
// motion frame, additive against the clip's reference or blended across its
// loop when asked.

#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/zevuvaz/animation/Clip.h"
#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"
#include "Runtime/zevuvaz/animation/MotionOutput.h"
#include "Runtime/zevuvaz/skeleton/Skeleton.h"

namespace zevuvaz
{
namespace statemachine
{
struct StateMachineMemory;
}
namespace animation
{
struct AvatarConstant;
struct SkeletonTQSMap;

// The skeleton values re-expressed under a root placed at rootX (the
// motion the animator takes out of the clip), the root itself left at the
// identity, so that the motion is not applied twice. local and global are
// scratch poses of the skeleton's node count.
void AdjustPoseForMotion(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose, const SkeletonTQSMap* tqsMap,
                         const math::trsX& rootX, ValueArray& values, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
// The values under the motion output's current root; with human, the start
// and stop values (when given) under its start and stop transforms too.
void ComputeRootMotion(const AvatarConstant& avatar, const SkeletonTQSMap* tqsMap, const MotionOutput& motion, ValueArray& values,
                       ValueArray* start, ValueArray* stop, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, bool human);
}
}

class AnimationClipPlayable : public AnimationPlayable
{
public:
    // What the clip's binding gives the node once allocated.
    struct Memory
    {
        const zevuvaz::animation::ClipMuscleConstant* m_Constant = nullptr;
        const zevuvaz::animation::ClipBindings* m_Bindings = nullptr;
        zevuvaz::animation::ClipMemory* m_ClipMemory = nullptr;
        zevuvaz::animation::ClipOutput* m_ClipOutput = nullptr;  // the sampled curves
        uint32_t m_CurveCount = 0;
    };

    AnimationClipPlayable() = default;
    ~AnimationClipPlayable() override;

    // Advances once per frame id while playing: time += speed x the frame's step.
    void PrepareFrame(const FrameData& frame, Playable* outputNode) override;
    void DeallocateResources() override;

    // Finds the clip's entry among the constant's bindings (the first with
    // a built runtime clip) and makes the clip memory for it.
    void AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant) override;
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;
    void GetAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    // On entering its state, an interval starting at 0 or 1 starts just
    // outside it, so that events at the clip's ends fire; on leaving it, a
    // looping clip's interval runs on to where the transition out ends,
    // when that is within the clip.
    void PrepareAnimationEvents(float weight, dynamic_array<AnimationClipEventInfo>& events) override;
    void ClearBindings() override;
    Object* GetAsset() const override;
    void SetStateMachineMessage(uint32_t message) override { m_StateMachineMessage = message; }
    uint32_t GetStateMachineMessage() const { return m_StateMachineMessage; }
    float GetSpeed() const { return m_Speed; }
    bool GetMirror() const { return m_Mirror; }
    float GetCycleOffset() const { return m_CycleOffset; }
    const AnimatorStateInfo& GetStateInfo() const { return m_StateInfo; }

    void SetClip(AnimationClip* clip) { m_Clip = clip; }
    AnimationClip* GetClip() const { return m_Clip; }
    // Previous time = time, time = t.
    void SetTime(double t) override;
    double GetTime() const override { return m_Time; }
    float GetPreviousTime() const { return m_PreviousTime; }
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetDirection(float direction) { m_Direction = direction; }
    void SetMirror(bool mirror) { m_Mirror = mirror; }
    void SetCycleOffset(float offset) { m_CycleOffset = offset; }
    // Cleared, a clip without a built runtime clip hands on the current values.
    void SetClipValuesOnly(bool only) { m_ClipValuesOnly = only; }
    void SetStateInfo(const AnimatorStateInfo& info) { m_StateInfo = info; }
    // The state machine's memory, whose transition (exit point, duration
    // and whether it is in seconds) an exited state's events read; null: none.
    void SetTransitionRecord(const zevuvaz::statemachine::StateMachineMemory* record) { m_TransitionRecord = record; }
    const Memory& GetMemory() const { return m_Memory; }

private:
    void DestroyClipMemory();

    Memory m_Memory;
    float m_Time = 0.0F;
    float m_PreviousTime = 0.0F;
    float m_Direction = 1.0F;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0F;
    bool m_ClipValuesOnly = true;
    uint32_t m_StateMachineMessage = kStateMachineMessageNone;
    const zevuvaz::statemachine::StateMachineMemory* m_TransitionRecord = nullptr;
    AnimatorStateInfo m_StateInfo;
    AnimationClip* m_Clip = nullptr;
    float m_Speed = 1.0F;
    uint32_t m_LastFrameId = 0xFFFFFFFF;  // no frame yet
};
