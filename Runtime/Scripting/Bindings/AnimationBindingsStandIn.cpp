#include "Runtime/Scripting/Bindings/AnimationBindingsStandIn.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/CRC32.h"

typedef ReadOnlyScriptingObjectOfType<Animator> AnimatorArgument;

namespace
{
    ScriptingClassPtr EngineClass(const char* nameSpace, const char* name)
    {
        return scripting_class_from_fullname("ZuvevEngine.dll", nameSpace, name);
    }

    bool ParameterIs(ScriptingMethodVu2Rid method, int index, ScriptingClassPtr expected)
    {
        ScriptingTypePtr type = scripting_method_get_nth_argumenttype(method, index);
        return expected != nullptr && type != nullptr && scripting_class_from_type(type) == expected;
    }

    // Only an override of the StateMachineBehaviour method counts, with the
    // parameters (Animator, AnimatorStateInfo, int[, AnimatorControllerPlayable])
    // for a state, (Animator, int[, AnimatorControllerPlayable]) for a state machine.
    ScriptingMethodVu2Rid ValidateStateMachineMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, bool stateMachine)
    {
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        if (core == nullptr || core->stateMachineBehaviour == nullptr || klass == nullptr || klass == core->stateMachineBehaviour ||
            !scripting_class_is_subclass_of(klass, core->stateMachineBehaviour))
            return ScriptingMethodVu2Rid::Null;
        ScriptingMethodVu2Rid found = Scripting::GetOverrideMethodOnly(scripting_method_get_name(method), klass, core->stateMachineBehaviour);
        if (found.IsNull())
            return ScriptingMethodVu2Rid::Null;
        ScriptingClassPtr animator = EngineClass("ZuvevEngine", "Animator");
        ScriptingClassPtr stateInfo = EngineClass("ZuvevEngine", "AnimatorStateInfo");
        ScriptingClassPtr controller = EngineClass("ZuvevEngine.Experimental.Director", "AnimatorControllerPlayable");
        ScriptingClassPtr integer = scripting_class_from_fullname("mscorlib.dll", "System", "Int32");
        const int count = scripting_method_get_argument_count(found);
        const int fixedCount = stateMachine ? 2 : 3;
        if (count != fixedCount && count != fixedCount + 1)
            return ScriptingMethodVu2Rid::Null;
        bool matches = ParameterIs(found, 0, animator);
        if (stateMachine)
            matches = matches && ParameterIs(found, 1, integer);
        else
            matches = matches && ParameterIs(found, 1, stateInfo) && ParameterIs(found, 2, integer);
        if (count == fixedCount + 1)
            matches = matches && ParameterIs(found, fixedCount, controller);
        return matches ? found : ScriptingMethodVu2Rid::Null;
    }

    ScriptingMethodVu2Rid ValidateStateMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
    {
        return ValidateStateMachineMethod(method, klass, false);
    }
    ScriptingMethodVu2Rid ValidateSubStateMachineMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
    {
        return ValidateStateMachineMethod(method, klass, true);
    }
}

void Animator::AddTrigger(const std::string& name) { m_Triggers[AnimatorStringToHash(name)] = false; }

bool Animator::IsTriggerSet(const std::string& name) const
{
    auto found = m_Triggers.find(AnimatorStringToHash(name));
    return found != m_Triggers.end() && found->second;
}

void Animator::SetTrigger(int hash, bool value)
{
    auto found = m_Triggers.find(hash);
    if (found != m_Triggers.end())
        found->second = value;
}

int AnimatorStringToHash(const std::string& name)
{
    return (int)CRCDone(CRCFeed(CRCBegin(), name.data(), name.size()));
}

void RegisterAnimationStandIn()
{
    SetClassTableStandIn(Animator::GetClassIDStatic(), &ProduceObject<Animator>, (int)sizeof(Animator));
    const char* const states[] = {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK"};
    int slot = kFirstRegisteredSlot;
    for (const char* name : states)
        RegisterValidateMethodCallback(slot++, &ValidateStateMethod, name);
    RegisterValidateMethodCallback(slot++, &ValidateSubStateMachineMethod, "OnStateMachineEnter");
    RegisterValidateMethodCallback(slot++, &ValidateSubStateMachineMethod, "OnStateMachineExit");
}

static void Animator_CUSTOM_SetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    animator.m_TriggerCalls.push_back("Set " + name.AsStdString());
    animator.SetTrigger(AnimatorStringToHash(name.AsStdString()), true);
}
static void Animator_CUSTOM_ResetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    animator.m_TriggerCalls.push_back("Reset " + name.AsStdString());
    animator.SetTrigger(AnimatorStringToHash(name.AsStdString()), false);
}
// The controller a test gave the animator, else null.
static ScriptingObjectPtr Animator_Get_Custom_PropRuntimeAnimatorController(AnimatorArgument self)
{
    Animator& animator = self.GetReference();
    return Scripting::ScriptingWrapperFor(dynamic_cast<RuntimeAnimatorController*>(Object::IDToPointer(animator.m_ControllerID)));
}
static int Animator_CUSTOM_StringToHash(ICallString name) { return AnimatorStringToHash(name.AsStdString()); }

ZUVEV_BINDING(ZuvevEngine_Animator_SetTriggerString, "ZuvevEngine.Animator::SetTriggerString", &Animator_CUSTOM_SetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_ResetTriggerString, "ZuvevEngine.Animator::ResetTriggerString", &Animator_CUSTOM_ResetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_get_runtimeAnimatorController, "ZuvevEngine.Animator::get_runtimeAnimatorController",
              &Animator_Get_Custom_PropRuntimeAnimatorController)
ZUVEV_BINDING(ZuvevEngine_Animator_StringToHash, "ZuvevEngine.Animator::StringToHash", &Animator_CUSTOM_StringToHash)
