#pragma once
// ZuvevEngine.Animator, its controller's wrapper, and StateMachineBehaviour,
// the base of scripts the animator calls on state-machine events. The
// animator's calls hash names in the engine; a name that is not a trigger
// parameter changes nothing.

#include "EngineScriptingAPI/Animation/AnimatorRecords.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Playables/Playable.h"

namespace ZuvevEngine
{
    namespace Experimental
    {
        namespace Director
        {
            // The playable of an animator's controller, handed to the
            // state-machine callbacks' longer forms.
            class AnimatorControllerPlayable : public Playable
            {
                VU2RID_CLASS(AnimatorControllerPlayable, Playable)
            };
        }
    }

    class RuntimeAnimatorController : public Object
    {
        VU2RID_CLASS(RuntimeAnimatorController, Object)
    };

    class Animator : public Behaviour
    {
        VU2RID_CLASS(Animator, Behaviour)
    public:
        void SetTrigger(System::String* name) { SetTriggerString(name); }
        void ResetTrigger(System::String* name) { ResetTriggerString(name); }
        RuntimeAnimatorController* get_runtimeAnimatorController();
        // The engine's hash of every animator name (CRC-32).
        static int32_t StringToHash(System::String* name);

        void SetTriggerString(System::String* name);
        void ResetTriggerString(System::String* name);
    };

    // The engine calls only a subclass's overrides, of the forms below (the
    // longer forms add the controller's playable).
    class StateMachineBehaviour : public ScriptableObject
    {
        VU2RID_CLASS(StateMachineBehaviour, ScriptableObject)
    public:
        typedef Experimental::Director::AnimatorControllerPlayable ControllerPlayable;

        virtual void OnStateEnter(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
        virtual void OnStateUpdate(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
        virtual void OnStateExit(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
        virtual void OnStateMove(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
        virtual void OnStateIK(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
        virtual void OnStateMachineEnter(Animator* /*animator*/, int32_t /*stateMachinePathHash*/) {}
        virtual void OnStateMachineExit(Animator* /*animator*/, int32_t /*stateMachinePathHash*/) {}
        virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
        virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
        virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
        virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
        virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
        virtual void OnStateMachineEnter(Animator*, int32_t, ControllerPlayable*) {}
        virtual void OnStateMachineExit(Animator*, int32_t, ControllerPlayable*) {}
    };
}
