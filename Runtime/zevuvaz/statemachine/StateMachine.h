#pragma once
// The state machine of one controller layer: states with blend trees,
// transitions by exit time and parameter conditions, any-state transitions,
// entry and exit selectors, cross-fades and their interruption. Each update
// advances the current (and during a transition the next) state's
// normalised time, tests transitions in priority order and weighs a small
// playable graph: per motion set a transition mixer whose input 0 is the
// current state's mixer and input 1 the next state's, each holding one clip
// playable per blend-tree leaf.
//
// Constants are read-only blobs shared by every controller that plays them
// and must pass IsValidStateMachine once before they are evaluated. Memory,
// workspace, output and the graph belong to one controller, evaluated by one
// thread at a time.

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/BlendTree.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

class AnimationClip;
class AnimationMixerPlayable;

namespace zevuvaz
{
namespace animation
{
struct AnimationSet;
}
namespace statemachine
{
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

enum TransitionInterruptionSource : uint32_t
{
    kInterruptNone = 0,
    kInterruptSource = 1,
    kInterruptDestination = 2,
    kInterruptSourceThenDestination = 3,
    kInterruptDestinationThenSource = 4,
};

enum TransitionSource : uint32_t
{
    kSourceAnyState = 0,
    kSourceCurrentState = 1,
    kSourceNextState = 2,
};

// A transition's destination at or above this names selector (destination - kSelectorStateEncoding).
const uint32_t kSelectorStateEncoding = 30000;
const uint32_t kNoDestination = 0xFFFFFFFF;

struct ConditionConstant
{
    uint32_t mode;
    uint32_t parameterId;
    float threshold;
};

struct TransitionConstant
{
    uint32_t conditionCount;
    OffsetPtr<OffsetPtr<ConditionConstant> > conditions;
    uint32_t destination;
    float duration;
    float offset;  // normalised start time in the destination
    float exitTime;
    bool hasExitTime;
    bool hasFixedDuration;  // duration in seconds, not a fraction of the source
    uint32_t interruptionSource;
    bool orderedInterruption;
    bool canTransitionToSelf;
};

struct SelectorTransitionConstant
{
    uint32_t destination;
    uint32_t conditionCount;
    OffsetPtr<OffsetPtr<ConditionConstant> > conditions;
};

struct SelectorStateConstant
{
    uint32_t transitionCount;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant> > transitions;
    uint32_t fullPathId;
    bool isEntry;
};

struct StateConstant
{
    uint32_t transitionCount;
    OffsetPtr<OffsetPtr<TransitionConstant> > transitions;
    uint32_t blendTreeIndexCount;
    OffsetPtr<int32_t> blendTreeIndices;  // per motion set, into blendTrees; -1 for none
    uint32_t blendTreeCount;
    OffsetPtr<OffsetPtr<animation::BlendTreeConstant> > blendTrees;
    uint32_t nameId;
    uint32_t m_PathID;
    uint32_t fullPathId;
    uint32_t tagId;
    uint32_t speedParamId;        // float parameter multiplying the speed, 0 for none
    uint32_t mirrorParamId;       // bool parameter replacing mirror, 0 for none
    uint32_t cycleOffsetParamId;  // float parameter replacing cycleOffset, 0 for none
    float speed;
    float cycleOffset;
    bool outputFlag;
    bool writeDefaultValues;
    bool loop;
    bool mirror;

    // Registers the stored data's older name of m_PathID ("m_ID"); main
    // thread, at class initialisation.
    static void InitializeClass();
};

struct StateMachineConstant
{
    uint32_t stateCount;
    OffsetPtr<OffsetPtr<StateConstant> > states;
    uint32_t anyStateTransitionCount;
    OffsetPtr<OffsetPtr<TransitionConstant> > anyStateTransitions;
    uint32_t selectorCount;
    OffsetPtr<OffsetPtr<SelectorStateConstant> > selectors;
    uint32_t defaultState;
    uint32_t motionSetCount;
};

struct StateMachineMemory
{
    uint32_t m_MotionSetCount;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex;
    uint32_t m_NextStateIndex;
    uint32_t m_ExitStateIndex;
    int32_t m_TransitionIndex;
    int32_t m_TransitionSourceStateIndex;  // -1: the any-state list
    uint32_t m_TransitionType;             // 1, with 2 after an entry selector and 4 after an exit selector
    float m_CurrentStatePreviousTime;
    float m_NextStatePreviousTime;
    float m_CurrentStateDuration;  // seconds; +infinity at zero speed
    float m_NextStateDuration;
    float m_ExitStateDuration;
    float m_CurrentStateSpeedModifier;
    float m_NextStateSpeedModifier;
    float m_ExitStateSpeedModifier;
    float m_TransitionStartTime;
    float m_TransitionTime;  // progress, 0 to 1
    float m_TransitionDuration;
    float m_TransitionOffset;
    bool m_InInterruptedTransition;
    bool m_InTransition;
    bool m_InDynamicTransition;
    bool m_ActiveGotoState;
    bool m_FixedTransition;
    bool m_EndTransitionPending;  // not stored: the next update ends the transition's graph

    static const char* GetTypeString() { return "StateMachineMemory"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A request to cross-fade into a state; key 0 while a transition that was
// just started carries its start offset.
struct GotoStateInfo
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0F;
    float m_TransitionDuration = 0.0F;
    float m_TransitionTime = 0.0F;
    float m_TimeOffset = 0.0F;  // seconds
    bool m_FixedDuration = false;
};

// A clip the controller plays in place of another.
struct ClipOverride
{
    AnimationClip* m_Original;
    AnimationClip* m_Override;
};

// Who hears a state machine's enter and exit (the controller's behaviours),
// and whether the object that sends them is still enabled.
class StateMachineBehaviourPlayer
{
public:
    virtual bool IsSenderDisabled() const = 0;
    virtual bool HasStateMachineBehaviours() const = 0;
    // message: kStateMachineMessageMachineEnter or ...MachineExit.
    virtual void FireStateMachineMessage(uint32_t message, uint32_t fullPathId, int32_t layerIndex) = 0;

protected:
    ~StateMachineBehaviourPlayer() = default;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0F;
    const ClipOverride* m_Overrides = nullptr;
    uint32_t m_OverrideCount = 0;
    const animation::AnimationSet* m_AnimationSet = nullptr;
    float m_Speed = 1.0F;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;  // per motion set; null: the first whole, the rest 0
    GotoStateInfo* m_GotoStateInfo = nullptr;
    int32_t m_Enter = 0;  // 1: newly weighted clips are entered, else updated
    StateMachineBehaviourPlayer* m_BehaviourPlayer = nullptr;
    int32_t m_LayerIndex = 0;
    memory::ZevuvazAllocator* m_PlayableAllocator = nullptr;
};

// Per motion set, the blend-tree records of the largest tree of any state.
struct StateWorkspace
{
    uint32_t m_MotionSetCount;
    animation::BlendTreeInput** m_BlendTreeInputs;
    animation::BlendTreeOutput** m_BlendTreeOutputs;
    animation::BlendTreeWorkspace** m_BlendTreeWorkspaces;
};

struct StateMachineWorkspace
{
    StateWorkspace* m_StateWorkspace;
    const ValueArrayConstant* m_ParameterConstant;  // set by the controller before each update
    bool* m_ConsumedTriggers;                       // one per bool value; set by the controller
};

struct StateMachineOutput
{
    bool m_AnyOutputFlag;
    uint32_t m_CurrentMessage;
    uint32_t m_NextMessage;
    uint32_t m_MotionSetCount;
    AnimationMixerPlayable** m_TransitionMixers;  // per motion set
    bool m_Interrupted;
};

// Create functions return null when memory runs out; Destroy accepts null.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& alloc);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& alloc);
// nodeCount: the largest blend tree's node count (0 without trees).
StateWorkspace* CreateStateWorkspace(const StateMachineConstant& constant, uint32_t nodeCount, memory::Allocator& alloc);
void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& alloc);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount, memory::Allocator& alloc);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& alloc);
// The transition mixers are the owner's to supply (one per motion set, two
// ports each: the controller playable's layer mixers).
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, memory::Allocator& alloc);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& alloc);
// For a state machine evaluated on its own: transition mixers of its own in
// playables, and their destruction with everything connected below them.
bool CreateTransitionMixers(StateMachineOutput& output, memory::ZevuvazAllocator& playables);
void DestroyTransitionMixers(StateMachineOutput& output, memory::ZevuvazAllocator& playables);

// False unless every state, transition, condition and selector exists, every
// destination names a state or selector (or none), the default state is a
// state, every state has one blend-tree index per motion set naming one of
// its trees, and every tree passes IsValidBlendTree for the clips and leaves.
bool IsValidStateMachine(const StateMachineConstant& constant, uint32_t clipCount, uint32_t leafCapacity);

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace);

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* parameters, const ValueArray* values);

struct TransitionResult
{
    bool m_Do = false;
    float m_Offset = 0.0F;  // how far past the exit time the source is, normalised
};
// Whether the transition fires for the source's normalised time c, that was p before the update.
TransitionResult EvaluateTransition(const TransitionConstant& transition, const ValueArrayConstant* parameters,
                                    const ValueArray* values, float c, float p);

// The first state whose fullPathId, m_PathID or nameId is the key; -1 for none.
int32_t GetStateIndex(const StateMachineConstant& constant, uint32_t key);
const animation::BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, uint32_t motionSet);
// The largest node and leaf counts of any state's tree.
uint32_t GetMaxBlendTreeNodeCount(const StateMachineConstant& constant);
uint32_t GetMaxBlendTreeLeafCount(const StateMachineConstant& constant);
}
}

template<class TransferFunction>
void zevuvaz::statemachine::StateMachineMemory::Transfer(TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<float> weights{m_MotionSetAutoWeightArray, m_MotionSetCount};
    transfer.Transfer(weights, "m_MotionSetAutoWeightArray");
    transfer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
    transfer.Transfer(m_NextStateIndex, "m_NextStateIndex");
    transfer.Transfer(m_ExitStateIndex, "m_ExitStateIndex");
    transfer.Transfer(m_TransitionIndex, "m_TransitionIndex");
    transfer.Transfer(m_TransitionSourceStateIndex, "m_TransitionSourceStateIndex");
    transfer.Transfer(m_TransitionType, "m_TransitionType");
    transfer.Transfer(m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
    transfer.Transfer(m_NextStatePreviousTime, "m_NextStatePreviousTime");
    transfer.Transfer(m_CurrentStateDuration, "m_CurrentStateDuration");
    transfer.Transfer(m_NextStateDuration, "m_NextStateDuration");
    transfer.Transfer(m_ExitStateDuration, "m_ExitStateDuration");
    transfer.Transfer(m_CurrentStateSpeedModifier, "m_CurrentStateSpeedModifier");
    transfer.Transfer(m_NextStateSpeedModifier, "m_NextStateSpeedModifier");
    transfer.Transfer(m_ExitStateSpeedModifier, "m_ExitStateSpeedModifier");
    transfer.Transfer(m_TransitionStartTime, "m_TransitionStartTime");
    transfer.Transfer(m_TransitionTime, "m_TransitionTime");
    transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(m_InInterruptedTransition, "m_InInterruptedTransition");
    transfer.Transfer(m_InTransition, "m_InTransition");
    transfer.Transfer(m_InDynamicTransition, "m_InDynamicTransition");
    transfer.Transfer(m_ActiveGotoState, "m_ActiveGotoState");
    transfer.Transfer(m_FixedTransition, "m_FixedTransition");
}
