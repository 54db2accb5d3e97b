#pragma once
// The animation playable that runs an animator controller: it owns the
// controller's input, memory and workspace, builds a layer mixer fed by one
// mixer per layer, and each frame evaluates every state machine (which put
// clip playables into the layers' mixers), then weighs the layers. It
// answers parameter reads and writes with result codes and reports state
// information.
//
// Main thread: animation playables are not multithreadable, so the
// director prepares this one (and every state machine with it) in its
// main-thread pass.

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/zevuvaz/animation/Controller.h"

class MonoBehaviour;
class RuntimeAnimatorController;
struct StateKey;
struct StateMachineBehaviourVectorDescription;

// The result of a parameter read or write, as bits.
enum GetSetValueResult : int
{
    kParameterDone = 1,
    kParameterMismatchType = 2,
    kParameterDoesNotExist = 4,
    kAnimatorNotInitialized = 8,
    kParameterIsControlledByCurve = 16,
};

enum StateInfoIndex
{
    kCurrentState = 0,
    kNextState = 1,
    kExitState = 2,
};

// What a state machine's behaviours hear from: the controller playable.
class IStateMachineBehaviourSender
{
public:
    virtual bool IsInitialized() const = 0;
    virtual bool HasStateMachineBehaviour() const = 0;
    virtual const dynamic_array<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const = 0;
    // Null without a controller.
    virtual const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};

// Calls the behaviour scripts of states and state machines for the state
// machines (their enter and exit) and for the animator (state enter, update,
// exit, move and IK). A script's exception is logged with the behaviour as
// context and the next behaviour still runs.
class StateMachineBehaviourPlayer : public zevuvaz::statemachine::StateMachineBehaviourPlayer
{
public:
    explicit StateMachineBehaviourPlayer(IStateMachineBehaviourSender& sender) : m_Sender(sender) {}
    bool IsSenderDisabled() const override { return !m_Sender.IsInitialized(); }
    bool HasStateMachineBehaviours() const override { return m_Sender.HasStateMachineBehaviour(); }
    void FireStateMachineMessage(uint32_t message, uint32_t fullPathId, int32_t layerIndex) override;

    // The owner (the animator) is the scripts' first argument; the
    // controller playable's script object the last one of the longer forms.
    void SetOwner(Object* owner, Playable* controllerPlayable)
    {
        m_Owner = owner;
        m_ControllerPlayable = controllerPlayable;
    }

    // message: one of the five state messages. True when at least one script
    // call finished without an exception.
    bool FireStateBehaviour(const AnimatorStateInfo& info, int layer, uint32_t message);
    // message: kStateMachineMessageMachineEnter or ...Exit.
    bool FireStateMachineBehaviour(uint32_t stateMachineId, int layer, uint32_t message);

private:
    // The behaviours registered for the key, each given the message; a
    // message that names no method logs "Unknow Message ID: <hex>".
    bool FireBehaviour(const StateKey& key, const AnimatorStateInfo* info, int32_t idArgument, int layer, uint32_t message);

    Object* m_Owner = nullptr;
    Playable* m_ControllerPlayable = nullptr;
    IStateMachineBehaviourSender& m_Sender;
};

class AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    struct Memory
    {
        const zevuvaz::animation::ControllerConstant* m_Constant = nullptr;
        zevuvaz::animation::ControllerInput* m_Input = nullptr;
        zevuvaz::animation::ControllerMemory* m_Memory = nullptr;
        zevuvaz::animation::ControllerWorkspace* m_Workspace = nullptr;
        size_t m_PlaybackBlobSize = 0;  // 0: a tree of allocations; else one blob of that size
    };

    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    // Rebuilds the memory and the graph when the controller changes.
    void SetAnimatorController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetAnimatorController() const { return m_Controller; }

    // Evaluates the state machines for the frame's step (once per frame;
    // only when forced while the memory plays recorded data).
    void PrepareFrame(const FrameData& frame, Playable* outputNode) override;
    void PrepareFrame(const FrameData& frame, bool force);
    void DeallocateResources() override;
    void ProcessAnimation(const AnimationPlayableEvaluationConstant& constant, const AnimationPlayableEvaluationInput& input,
                          AnimationPlayableEvaluationOutput& output) override;
    void GetAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void PreProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                             const zevuvaz::animation::AnimationNodeState& state) override;
    void CollectAnimatorControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables) override;
    void ClearBindings() override;
    void AddObjectUser(UserList& users) override;
    Object* GetAsset() const override;
    void Destroy(zevuvaz::memory::ZevuvazAllocator& alloc) override;

    bool IsInitialized() const override { return m_Memory.m_Memory != nullptr; }
    bool HasStateMachineBehaviour() const override { return !m_StateMachineBehaviours.empty(); }
    const dynamic_array<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const override { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override;
    // The controller's behaviours for this playable: those of a class marked
    // SharedBetweenAnimatorsAttribute themselves, the others as clones
    // (hide flags 61) that CleanupStateMachineBehaviours destroys.
    void SetupStateMachineBehaviours(Object* owner) override;
    void CleanupStateMachineBehaviours() override;
    StateMachineBehaviourPlayer& GetBehaviourPlayer() { return m_BehaviourPlayer; }

    int GetLayerCount() const;
    // Logs "Invalid Layer Index '<layer>'" for a layer outside the controller.
    bool ValidateLayerIndex(int layer) const;
    bool IsInTransitionInternal(int layer) const;
    const zevuvaz::statemachine::StateMachineMemory* GetStateMachineMemory(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // GetSetValueResult bits; reads set the value to 0 unless done.
    virtual int GetFloat(uint32_t id, float& value) const;
    virtual int SetFloat(uint32_t id, float value);
    virtual int GetInteger(uint32_t id, int32_t& value) const;
    virtual int SetInteger(uint32_t id, int32_t value);
    virtual int GetBool(uint32_t id, bool& value) const;
    virtual int SetBool(uint32_t id, bool value);
    virtual int ResetTrigger(uint32_t id);
    virtual int SetTrigger(uint32_t id);

    bool GetAnimatorStateInfo(int layer, StateInfoIndex which, AnimatorStateInfo& info) const;
    bool GetAnimatorStateInfoFromStateIndex(int layer, uint32_t stateIndex, AnimatorStateInfo& info) const;

    // The memory becomes one blob in alloc (16-aligned), which must outlive
    // the playable's memory: the playable releases the blob there.
    void PrepareForPlayback(zevuvaz::memory::Allocator& alloc);
    // The recorded memory written as the blob (in place when it fits, else
    // in alloc, the same way), in playback; the state machines' graphs are
    // torn down.
    void SetRecorderData(zevuvaz::animation::ControllerMemory& recorded, zevuvaz::memory::Allocator& alloc);
    void ClearFirstEvaluationFlag();

    const Memory& GetMemory() const { return m_Memory; }
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    AnimationMixerPlayable* GetLayerStateMixer(int layer) const;

private:
    struct MixerTableEntry
    {
        AnimationMixerPlayable** m_Mixers;  // per motion set
        uint32_t m_Count;
    };

    void RebuildMemory();
    void ClearMemory();
    void SyncControllerConstant();
    void GenerateGraph();
    void UpdateGraph(float dt);
    // The parameter's layout entry, or a result code other than done.
    int FindParameter(uint32_t id, bool write, uint32_t typeA, uint32_t typeB, const zevuvaz::ValueConstant*& entry) const;

    RuntimeAnimatorController* m_Controller = nullptr;
    Memory m_Memory;
    dynamic_array<PPtr<MonoBehaviour>> m_StateMachineBehaviours{kMemDynamicArray};
    StateMachineBehaviourPlayer m_BehaviourPlayer;
    MixerTableEntry* m_MixerTable = nullptr;
    uint32_t m_MixerTableSize = 0;
    zevuvaz::statemachine::GotoStateInfo m_GotoState;
    zevuvaz::memory::Allocator* m_PlaybackAllocator = nullptr;
};
