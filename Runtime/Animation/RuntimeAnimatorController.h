#pragma once
// The abstract animator controller asset (class 93): what an animator
// controller playable asks of the controller it runs. No concrete controller
// class is registered in this player; tests build one in code
// (Director/TestController.h). It names the binding records' namespace,
// which the script side's Animation class shares: files that see that class
// name the controller by a forward declaration only.
//
// Threads: main thread.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/UserList.h"

class AnimationClip;
class MonoBehaviour;
namespace zevuvaz
{
namespace animation
{
struct ControllerConstant;
}
namespace statemachine
{
struct ClipOverride;
}
}
namespace ZuvevEngine
{
namespace Animation
{
struct AnimationSetBindings;
}
}

// The behaviours of one state (or state machine) of one layer, ordered by
// state id, then layer.
struct StateKey
{
    uint32_t m_StateID;
    int32_t m_LayerIndex;
    bool operator<(const StateKey& other) const
    {
        return m_StateID != other.m_StateID ? m_StateID < other.m_StateID : m_LayerIndex < other.m_LayerIndex;
    }
};

struct StateRange
{
    uint32_t m_StartIndex;
    uint32_t m_Count;
};

// Per state key, a range of indices into the behaviour index list, each
// naming one of the controller's behaviours.
struct StateMachineBehaviourVectorDescription
{
    std::map<StateKey, StateRange> m_StateMachineBehaviourRanges;
    std::vector<uint32_t> m_StateMachineBehaviourIndices;
};

class RuntimeAnimatorController : public NamedObject
{
public:
    RuntimeAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode);
    static int GetClassIDStatic() { return 93; }
    static void RegisterClass();

    // Null while the controller has no runtime data.
    virtual const zevuvaz::animation::ControllerConstant* GetAsset() = 0;
    virtual const ZuvevEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;
    virtual const std::vector<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const = 0;
    // The clips played in place of others, and their count.
    virtual const zevuvaz::statemachine::ClipOverride* GetClipOverrides(uint32_t& count) const = 0;

    // The playables and animators that use the controller.
    UserList& GetUserList() { return m_UserList; }
    void MainThreadCleanup() override;

private:
    UserList m_UserList;
};

void RegisterClass_RuntimeAnimatorController();
