#pragma once
// Animation events: a named script call stored in a clip at a clip time, its
// stored form, the animator's state and clip reports it may carry, the copy
// handed to scripts (the field layout of the script-side
// ZuvevEngine.AnimationEvent after its object header) and FireEvent, which
// calls the event's function on every script of the target's game object.
// Legacy animation states and the animator's clip playback both deliver
// through FireEvent.
//
// Threads: main thread. Script code runs inside FireEvent and may change the
// game object and its components.

#include <cstddef>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class AnimationState;
class Object;
namespace Zuvev
{
    class Component;
}

// The animator state an event was played in, in the script record's layout.
struct AnimatorStateInfo
{
    int nameHash = 0;
    int pathHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.0F;
    float length = 0.0F;
    float speed = 0.0F;
    float speedMultiplier = 0.0F;
    int tagHash = 0;
    int loop = 0;
};

// A clip an animator plays, with its blend weight.
struct AnimatorClipInfo
{
    PPtr<Object> clip;
    float weight = 0.0F;
};

// Who fired an event, as the script copy reports it.
enum AnimationEventSource
{
    kAnimationEventSourceNone = 0,
    kAnimationEventSourceLegacy = 1,
    kAnimationEventSourceAnimator = 2,
};

// A named script call stored in a clip at a clip time. The sender fields are
// set by FireEvent for the delivery only; they name the source: a legacy
// state, else an animator's clip (with its state), else none.
struct AnimationEvent
{
    float time = 0.0F;
    ZuvevStr functionName;
    ZuvevStr data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0F;
    // Also the value of an enum parameter.
    int intParameter = 0;
    // Handed to scripts only; delivery does not read it.
    int messageOptions = 0;

    AnimationState* stateSender = nullptr;
    AnimatorStateInfo* stateInfo = nullptr;
    AnimatorClipInfo* clipInfo = nullptr;

    // The stored fields in this order for every transfer kind (the strings
    // aligned); the senders are not stored. Reference remapping visits only
    // "objectReferenceParameter".
    DECLARE_SERIALIZE(AnimationEvent)
};

template<class TransferFunction>
void AnimationEvent::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(functionName, "functionName");
    transfer.Transfer(data, "data");
    transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
    transfer.Transfer(floatParameter, "floatParameter");
    transfer.Transfer(intParameter, "intParameter");
    transfer.Transfer(messageOptions, "messageOptions");
}

// The script side's AnimatorClipInfo: the clip's instance ID, 0 when the clip
// no longer exists.
struct MonoAnimatorClipInfo
{
    int clipInstanceID;
    float weight;
};

// The fields of a ZuvevEngine.AnimationEvent after the object header.
struct MonoAnimationEvent
{
    float time;
    ScriptingStringPtr functionName;
    ScriptingStringPtr stringParameter;
    ScriptingObjectPtr objectReferenceParameter;
    float floatParameter;
    int intParameter;
    int messageOptions;
    int source;
    ScriptingObjectPtr stateSender;
    AnimatorStateInfo animatorStateInfo;
    MonoAnimatorClipInfo animatorClipInfo;
};
// The bytes of those fields, without the record's tail padding.
constexpr size_t kMonoAnimationEventSize = offsetof(MonoAnimationEvent, animatorClipInfo) + sizeof(MonoAnimatorClipInfo);

// Fills the copy from the event and its senders: new script strings, the
// object's and the state's script objects (null for none), the state and
// clip reports copied when the event carries them, zero otherwise. The copy
// holds script references: keep it on the stack (the collector looks there)
// or in script memory.
void AnimationEventToMono(const AnimationEvent& event, MonoAnimationEvent& out);

// Calls the event's function on every script component of the target's game
// object that has it, in component order, with no argument or the one its
// parameter type asks for (float, int, enum, string, AnimationEvent, or an
// Object type the object parameter fits). Other signatures log an error
// naming the method and the script class; that script is skipped. Immediate
// destruction is refused during each call; a returned enumerator runs as a
// coroutine of that script. False, delivering nothing, when the game object
// is missing or inactive.
bool FireEvent(AnimationEvent& event, Zuvev::Component& target, AnimationState* state = nullptr, AnimatorStateInfo* stateInfo = nullptr,
               AnimatorClipInfo* clipInfo = nullptr);
