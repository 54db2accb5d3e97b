// ZuvevEngine.MonoBehaviour: invokes, coroutines and the GUI layout flag.
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingInvoke.h"

typedef ReadOnlyScriptingObjectOfType<MonoBehaviour> MonoBehaviourArgument;

namespace
{
    // The coroutine calls reach any engine object the script side passes as
    // self: only an object with an instance ID of class 114 or derived is
    // a script component. Null otherwise; a null or destroyed self raises.
    MonoBehaviour* ScriptComponentOf(MonoBehaviourArgument self)
    {
        Object& object = ReadOnlyScriptingObjectOfType<Object>(self.GetScriptingObject()).GetReference();
        if (object.GetInstanceID() == 0 || !Object::IsDerivedFromClassID(object.GetClassID(), MonoBehaviour::GetClassIDStatic()))
            return nullptr;
        return static_cast<MonoBehaviour*>(&object);
    }
    MonoBehaviour& StartingBehaviour(MonoBehaviourArgument self)
    {
        MonoBehaviour* behaviour = ScriptComponentOf(self);
        if (behaviour == nullptr)
            Scripting::RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
        return *behaviour;
    }
    MonoBehaviour& StoppingBehaviour(MonoBehaviourArgument self)
    {
        MonoBehaviour* behaviour = ScriptComponentOf(self);
        if (behaviour == nullptr)
            Scripting::RaiseArgumentException("Coroutines can only be stopped on a MonoBehaviour");
        return *behaviour;
    }
}

static void MonoBehaviour_CUSTOM_Internal_CancelInvokeAll(MonoBehaviourArgument self) { CancelInvoke(self.GetReference()); }
static bool MonoBehaviour_CUSTOM_Internal_IsInvokingAll(MonoBehaviourArgument self) { return IsInvoking(self.GetReference()); }
static void MonoBehaviour_CUSTOM_Invoke(MonoBehaviourArgument self, ICallString methodName, float delay)
{
    MonoBehaviour& behaviour = self.GetReference();
    const ZuvevStr name = methodName.AsUTF8();
    InvokeDelayed(behaviour, name.c_str(), delay, 0.0F);
}
static void MonoBehaviour_CUSTOM_InvokeRepeating(MonoBehaviourArgument self, ICallString methodName, float delay, float repeatRate)
{
    MonoBehaviour& behaviour = self.GetReference();
    const ZuvevStr name = methodName.AsUTF8();
    InvokeDelayed(behaviour, name.c_str(), delay, repeatRate);
}
static void MonoBehaviour_CUSTOM_CancelInvoke(MonoBehaviourArgument self, ICallString methodName)
{
    MonoBehaviour& behaviour = self.GetReference();
    const ZuvevStr name = methodName.AsUTF8();
    CancelInvoke(behaviour, name.c_str());
}
static bool MonoBehaviour_CUSTOM_IsInvoking(MonoBehaviourArgument self, ICallString methodName)
{
    MonoBehaviour& behaviour = self.GetReference();
    const ZuvevStr name = methodName.AsUTF8();
    return IsInvoking(behaviour, name.c_str());
}
static ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(MonoBehaviourArgument self, ScriptingObjectPtr routine)
{
    Scripting::RaiseIfNull(routine);
    return StartingBehaviour(self).StartCoroutineManaged2(routine);
}
static ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine(MonoBehaviourArgument self, ICallString methodName, ScriptingObjectPtr value)
{
    Scripting::RaiseIfNull(static_cast<void*>(methodName.str));
    MonoBehaviour& behaviour = StartingBehaviour(self);
    const ZuvevStr name = methodName.AsUTF8();
    return behaviour.StartCoroutineManaged(name.c_str(), value);
}
static void MonoBehaviour_CUSTOM_StopCoroutine(MonoBehaviourArgument self, ICallString methodName)
{
    MonoBehaviour& behaviour = self.GetReference();
    const ZuvevStr name = methodName.AsUTF8();
    behaviour.StopCoroutine(name.c_str());
}
static void MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(MonoBehaviourArgument self, ScriptingObjectPtr routine)
{
    Scripting::RaiseIfNull(routine);
    StoppingBehaviour(self).StopCoroutineFromEnumeratorManaged(routine);
}
// routine is the script-side Coroutine, whose first field is the record.
static void MonoBehaviour_CUSTOM_StopCoroutine_Auto(MonoBehaviourArgument self, ScriptingObjectPtr routine)
{
    Scripting::RaiseIfNull(routine);
    Coroutine* record = static_cast<Coroutine*>(Scripting::RaiseIfNull(ScriptingObjectWithIntPtrField<Coroutine>(routine).GetPtr()));
    StoppingBehaviour(self).StopCoroutineManaged(record);
}
static void MonoBehaviour_CUSTOM_StopAllCoroutines(MonoBehaviourArgument self) { self->StopAllCoroutines(); }
static bool MonoBehaviour_Get_Custom_PropUseGUILayout(MonoBehaviourArgument self) { return self->GetUseGUILayout(); }
static void MonoBehaviour_Set_Custom_PropUseGUILayout(MonoBehaviourArgument self, bool use) { self->SetUseGUILayout(use); }

ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_Internal_CancelInvokeAll, "ZuvevEngine.MonoBehaviour::Internal_CancelInvokeAll",
              &MonoBehaviour_CUSTOM_Internal_CancelInvokeAll)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_Internal_IsInvokingAll, "ZuvevEngine.MonoBehaviour::Internal_IsInvokingAll",
              &MonoBehaviour_CUSTOM_Internal_IsInvokingAll)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_Invoke, "ZuvevEngine.MonoBehaviour::Invoke", &MonoBehaviour_CUSTOM_Invoke)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_InvokeRepeating, "ZuvevEngine.MonoBehaviour::InvokeRepeating", &MonoBehaviour_CUSTOM_InvokeRepeating)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_CancelInvoke, "ZuvevEngine.MonoBehaviour::CancelInvoke", &MonoBehaviour_CUSTOM_CancelInvoke)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_IsInvoking, "ZuvevEngine.MonoBehaviour::IsInvoking", &MonoBehaviour_CUSTOM_IsInvoking)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StartCoroutine_Auto, "ZuvevEngine.MonoBehaviour::StartCoroutine_Auto", &MonoBehaviour_CUSTOM_StartCoroutine_Auto)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StartCoroutine, "ZuvevEngine.MonoBehaviour::StartCoroutine", &MonoBehaviour_CUSTOM_StartCoroutine)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StopCoroutine, "ZuvevEngine.MonoBehaviour::StopCoroutine", &MonoBehaviour_CUSTOM_StopCoroutine)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StopCoroutineViaEnumerator_Auto, "ZuvevEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto",
              &MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StopCoroutine_Auto, "ZuvevEngine.MonoBehaviour::StopCoroutine_Auto", &MonoBehaviour_CUSTOM_StopCoroutine_Auto)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_StopAllCoroutines, "ZuvevEngine.MonoBehaviour::StopAllCoroutines", &MonoBehaviour_CUSTOM_StopAllCoroutines)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_get_useGUILayout, "ZuvevEngine.MonoBehaviour::get_useGUILayout", &MonoBehaviour_Get_Custom_PropUseGUILayout)
ZUVEV_BINDING(ZuvevEngine_MonoBehaviour_set_useGUILayout, "ZuvevEngine.MonoBehaviour::set_useGUILayout", &MonoBehaviour_Set_Custom_PropUseGUILayout)
