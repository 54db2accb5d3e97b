#pragma once
// The legacy animation and the animator until their subsystems exist: an
// Animation and an Animator on their class-table rows with the plain fields
// the script calls reach, their internal calls, the animator's name hash
// (CRC-32), and the validators of the state-machine callbacks, which fill
// the method-cache slots 21 to 27. The animation system's legacy animation
// and its animation state retire Animation and AnimationState.
//
// The clips are the animation system's own (Runtime/Animation/AnimationClip.h).
// The animation lists its clips in m_Animations, one state each. Play stops
// every other state; a state with a clip plays for the length of the clip's
// range of scaled time, advanced in the player loop's legacy animation slot,
// and writes no values; a state without one plays until stopped. Stop ends
// every state.
//
// Threads: main thread.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationStateStandIn.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class AnimationClip;

class Animation : public Behaviour
{
public:
    Animation(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Animation() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 111; }
    // While active and enabled, its states advance each frame.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Adds a state at the end of the list.
    AnimationState& AddState(const std::string& name);
    // Lists the clip and adds its state, named as the clip.
    AnimationState& AddClip(AnimationClip& clip);
    // Stops every other state; false (nothing plays) for a name without a state.
    bool Play(const std::string& name, int mode);
    void Stop();
    bool IsPlaying() const;
    // Advances the playing states by seconds; a state stops when its clip's
    // range has played.
    void Advance(float seconds);

    // Serializes the clip list ("m_Animations"); a read drops the states, and
    // the next awake makes one per listed clip that exists, named as the clip.
    DECLARE_OBJECT_SERIALIZE()
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<AnimationState*> m_States;

private:
    void DeleteStates();
    bool m_StatesFromClips = false;
};

// The player loop's legacy animation slot: advances every animation in the
// manager by the frame's scaled time.
void UpdateLegacyAnimations();

// An animator controller asset: only its existence; tests make one and give it to an animator.
class RuntimeAnimatorController : public NamedObject
{
public:
    RuntimeAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 93; }
};

class Animator : public Behaviour
{
public:
    Animator(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 95; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Names of the controller's trigger parameters by hash, and whether each is set.
    void AddTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // A name that is no trigger changes nothing.
    void SetTrigger(int hash, bool value);

    std::map<int, bool> m_Triggers;
    // The controller's instance id (0: none); a destroyed one answers null.
    int m_ControllerID = 0;
    // Every set and reset call by name, in order: "Set <name>", "Reset <name>".
    std::vector<std::string> m_TriggerCalls;
};

// The hash of every animator name: the CRC-32 of its UTF-8 bytes.
int AnimatorStringToHash(const std::string& name);

// Gives the rows their stand-ins, fills the legacy animation slot and registers the state-machine
// validators (what the animator's class initialization does).
void RegisterAnimationStandIn();
