#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Logging/Debug.h"

VU2RID_DESCRIBE(ZuvevEngine::MonoBehaviour)
{
    VU2RID_METHOD(Invoke);
    VU2RID_METHOD(InvokeRepeating);
    c.Method<static_cast<void (Self::*)()>(&Self::CancelInvoke)>("CancelInvoke");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::CancelInvoke)>("CancelInvoke");
    c.Method<static_cast<bool (Self::*)()>(&Self::IsInvoking)>("IsInvoking");
    c.Method<static_cast<bool (Self::*)(System::String*)>(&Self::IsInvoking)>("IsInvoking");
    c.Method<static_cast<ZuvevEngine::Coroutine* (Self::*)(System::Object*)>(&Self::StartCoroutine)>("StartCoroutine");
    c.Method<static_cast<ZuvevEngine::Coroutine* (Self::*)(System::String*, System::Object*)>(&Self::StartCoroutine)>("StartCoroutine");
    c.Method<static_cast<ZuvevEngine::Coroutine* (Self::*)(System::String*)>(&Self::StartCoroutine)>("StartCoroutine");
    VU2RID_METHOD(StartCoroutine_Auto);
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::StopCoroutine)>("StopCoroutine");
    c.Method<static_cast<void (Self::*)(System::Object*)>(&Self::StopCoroutine)>("StopCoroutine");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Coroutine*)>(&Self::StopCoroutine)>("StopCoroutine");
    VU2RID_METHOD(StopCoroutineViaEnumerator_Auto);
    VU2RID_METHOD(StopCoroutine_Auto);
    VU2RID_METHOD(StopAllCoroutines);
    VU2RID_METHOD(print);
    VU2RID_METHOD(get_useGUILayout);
    VU2RID_METHOD(set_useGUILayout);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::Text;
    typedef ReadOnlyScriptingObjectOfType<::MonoBehaviour> MonoBehaviourArgument;

    void MonoBehaviour::Invoke(System::String* methodName, float time)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ICallString, float), "ZuvevEngine.MonoBehaviour::Invoke(System.String,System.Single)")(
            Handle(this), Text(methodName), time);
    }
    void MonoBehaviour::InvokeRepeating(System::String* methodName, float time, float repeatRate)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ICallString, float, float),
                            "ZuvevEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)")(Handle(this), Text(methodName),
                                                                                                                     time, repeatRate);
    }
    void MonoBehaviour::CancelInvoke()
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument), "ZuvevEngine.MonoBehaviour::Internal_CancelInvokeAll()")(Handle(this));
    }
    void MonoBehaviour::CancelInvoke(System::String* methodName)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ICallString), "ZuvevEngine.MonoBehaviour::CancelInvoke(System.String)")(
            Handle(this), Text(methodName));
    }
    bool MonoBehaviour::IsInvoking()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(MonoBehaviourArgument), "ZuvevEngine.MonoBehaviour::Internal_IsInvokingAll()")(Handle(this));
    }
    bool MonoBehaviour::IsInvoking(System::String* methodName)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(MonoBehaviourArgument, ICallString), "ZuvevEngine.MonoBehaviour::IsInvoking(System.String)")(
            Handle(this), Text(methodName));
    }

    Coroutine* MonoBehaviour::StartCoroutine(System::Object* routine) { return StartCoroutine_Auto(routine); }
    Coroutine* MonoBehaviour::StartCoroutine_Auto(System::Object* routine)
    {
        return Detail::Wrapper<Coroutine>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(MonoBehaviourArgument, ScriptingObjectPtr),
                                "ZuvevEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)")(Handle(this), Handle(routine)));
    }
    Coroutine* MonoBehaviour::StartCoroutine(System::String* methodName, System::Object* value)
    {
        return Detail::Wrapper<Coroutine>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(MonoBehaviourArgument, ICallString, ScriptingObjectPtr),
                                "ZuvevEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)")(Handle(this), Text(methodName), Handle(value)));
    }
    void MonoBehaviour::StopCoroutine(System::String* methodName)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ICallString), "ZuvevEngine.MonoBehaviour::StopCoroutine(System.String)")(
            Handle(this), Text(methodName));
    }
    void MonoBehaviour::StopCoroutine(System::Object* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void MonoBehaviour::StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void MonoBehaviour::StopCoroutineViaEnumerator_Auto(System::Object* routine)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ScriptingObjectPtr),
                            "ZuvevEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)")(Handle(this), Handle(routine));
    }
    void MonoBehaviour::StopCoroutine_Auto(Coroutine* routine)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, ScriptingObjectPtr), "ZuvevEngine.MonoBehaviour::StopCoroutine_Auto(ZuvevEngine.Coroutine)")(
            Handle(this), Handle(routine));
    }
    void MonoBehaviour::StopAllCoroutines()
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument), "ZuvevEngine.MonoBehaviour::StopAllCoroutines()")(Handle(this));
    }
    void MonoBehaviour::print(System::Object* message) { Debug::Log(message); }
    bool MonoBehaviour::get_useGUILayout()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(MonoBehaviourArgument), "ZuvevEngine.MonoBehaviour::get_useGUILayout()")(Handle(this));
    }
    void MonoBehaviour::set_useGUILayout(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MonoBehaviourArgument, bool), "ZuvevEngine.MonoBehaviour::set_useGUILayout(System.Boolean)")(Handle(this), value);
    }
}
