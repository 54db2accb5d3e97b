#pragma once
// The playable nodes that produce an animation pose: the base class and the
// records of one graph evaluation. The Animator evaluates a graph by calling
// AnimationPlayableEvaluateBegin, ProcessAnimation on the root and
// AnimationPlayableEvaluateEnd; each node processes its inputs into node
// states and mixes them into the output it is given.
//
// Nodes live in their owner's ZevuvazAllocator and go with DestroyRecursive
// or Destroy, never through the director manager. Animation playables are
// not multithreadable: the director prepares them on the main thread. One
// thread evaluates a graph at a time; temporaries use the TempAlloc label.

#include <cstdint>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

class AnimationClip;
class AnimatorControllerPlayable;
class Object;
class UserList;

// One clip with events that the frame may fire, and the interval to fire
// (clip-normalised times).
struct AnimationClipEventInfo
{
    AnimationClip* clip = nullptr;
    float time = 0.0F;
    float previousTime = 0.0F;
    AnimatorStateInfo stateInfo;
    int32_t clipInstanceID = 0;
    float weight = 0.0F;
    float speed = 0.0F;  // direction times the state's speed multiplier
};

// What is bound: the value layout and its defaults, the avatar and where its
// nodes live in the values, the set's clips, and what to evaluate.
struct AnimationPlayableEvaluationConstant
{
    const zevuvaz::ValueArrayConstant* m_ValueConstant = nullptr;
    const zevuvaz::ValueArray* m_DefaultValues = nullptr;
    const zevuvaz::animation::AvatarConstant* m_Avatar = nullptr;
    const zevuvaz::animation::SkeletonTQSMap* m_SkeletonTQSMap = nullptr;
    const zevuvaz::animation::AnimationSetClip* m_ClipBindings = nullptr;
    uint32_t m_ClipCount = 0;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntegerRemapStride = 4;  // the object-reference mapping's stride, for ValuesFromClip
    bool m_UseSetCurveCounts = false;
    bool m_RootMotion = false;  // evaluate motion outputs
    bool m_Human = false;       // evaluate human poses
    bool m_SecondPose = false;  // node states carry a second human pose
};

// The frame's timing is the avatar input (delta time, target matching, and
// whether velocities blend as they are).
struct AnimationPlayableEvaluationInput
{
    const zevuvaz::animation::AvatarInput* m_Timing = nullptr;
    bool m_Additive = false;
    const zevuvaz::human::HumanPoseMask* m_HumanMask = nullptr;
    const zevuvaz::ValueArray* m_CurrentValues = nullptr;
};

struct AnimationPlayableEvaluationOutput
{
    zevuvaz::animation::AnimationNodeState* m_NodeState = nullptr;
};

// The messages of a state machine, as bits: its clip playables receive
// enter, exit or update with move and IK (25, 26, 28); behaviours the
// state-machine enter and exit.
enum StateMachineMessage : uint32_t
{
    kStateMachineMessageEnter = 1,
    kStateMachineMessageExit = 2,
    kStateMachineMessageUpdate = 4,
    kStateMachineMessageMove = 8,
    kStateMachineMessageIK = 16,
    kStateMachineMessageMachineEnter = 32,
    kStateMachineMessageMachineExit = 64,
    kStateMachineMessageNone = 128,
    kStateMachineMessageClipEnter = kStateMachineMessageEnter | kStateMachineMessageMove | kStateMachineMessageIK,
    kStateMachineMessageClipExit = kStateMachineMessageExit | kStateMachineMessageMove | kStateMachineMessageIK,
    kStateMachineMessageClipUpdate = kStateMachineMessageUpdate | kStateMachineMessageMove | kStateMachineMessageIK,
};

class AnimationPlayable : public Playable
{
public:
    AnimationPlayable();
    ~AnimationPlayable() override;

    bool IsMultithreadable() const override { return false; }
    void DeallocateResources() override;
    bool SetInputConnection(Playable* source, int index) override;

    virtual void AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant);
    // Every input in port order into the same output.
    virtual void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                  const AnimationPlayableEvaluationInput& input,
                                  AnimationPlayableEvaluationOutput& output);
    virtual void GetAnimationClips(dynamic_array<AnimationClip*>& clips);
    virtual void PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                     const zevuvaz::animation::AnimationNodeState& state);
    // Each input with weight times its port weight.
    virtual void PrepareAnimationEvents(float weight, dynamic_array<AnimationClipEventInfo>& events);
    virtual void CollectAnimatorControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables);
    virtual void SetupStateMachineBehaviours(Object* owner);
    virtual void CleanupStateMachineBehaviours();
    virtual void ClearBindings();
    virtual void AddObjectUser(UserList& users);
    // Topology changed here or below (every input is asked).
    virtual bool ComputeNeedsBindingRebuilded();
    virtual Object* GetAsset() const { return nullptr; }
    virtual void SetStateMachineMessage(uint32_t) {}
    // The inputs' DestroyRecursive, then this node's Destroy.
    virtual void DestroyRecursive(zevuvaz::memory::ZevuvazAllocator& alloc);
    // Runs the destructor and returns the memory to alloc.
    virtual void Destroy(zevuvaz::memory::ZevuvazAllocator& alloc);

    void AnimationPlayableAllocateRecursive(const AnimationPlayableEvaluationConstant& constant);
    void DeallocateResourcesRecursive();
    static bool ConnectNoTopologyChange(AnimationPlayable* source, AnimationPlayable* target, int sourceOutputPort,
                                        int targetInputPort);
    static void DisconnectNoTopologyChange(AnimationPlayable* target, int inputPort);

    // The input at the port when it is an animation playable, else null.
    AnimationPlayable* GetAnimationInput(int port) const;
    bool IsAllocated() const { return m_Allocated; }
    bool HasTopologyChanged() const { return m_TopologyChanged; }
    void ClearTopologyChanged() { m_TopologyChanged = false; }

    // A node of type T in alloc, or null when memory runs out.
    template<class T, class... Args>
    static T* Create(zevuvaz::memory::ZevuvazAllocator& alloc, Args&&... args)
    {
        void* p = alloc.Allocate(sizeof(T), alignof(T));
        return p != nullptr ? new (p) T(static_cast<Args&&>(args)...) : nullptr;
    }

protected:
    bool m_TopologyChanged = false;
    zevuvaz::memory::ZevuvazAllocator m_Allocator;
    bool m_Allocated = false;
    bool m_CapturePending = false;
};

// The output's mask cleared, with root motion or a human the motion output
// cleared, with a human the poses.
void AnimationPlayableEvaluateBegin(const AnimationPlayableEvaluationConstant& constant,
                                    const AnimationPlayableEvaluationInput& input,
                                    AnimationPlayableEvaluationOutput& output);
// Unwritten values take the defaults; the motion output takes the step's
// delta time and, unless velocities blend as they are, its velocities are
// divided by it (0 for a zero step).
void AnimationPlayableEvaluateEnd(const AnimationPlayableEvaluationConstant& constant,
                                  const AnimationPlayableEvaluationInput& input,
                                  AnimationPlayableEvaluationOutput& output);
// Every human part.
const zevuvaz::human::HumanPoseMask& FullBodyHumanMask();
// The input's human mask, or the full body's without one.
const zevuvaz::human::HumanPoseMask& HumanMaskOf(const AnimationPlayableEvaluationInput& input);
// The node state's mask, and what the constant evaluates, cleared.
void AnimationNodeStateClear(const AnimationPlayableEvaluationConstant& constant, zevuvaz::animation::AnimationNodeState& state);
