#pragma once
// ZuvevEngine.MonoBehaviour: the base class of every game script. Invokes
// and the coroutine entry points; the engine schedules both. A game class
// declares its message methods (Update, Start, ...) itself and registers
// each with VU2RID_METHOD: this class has none.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class MonoBehaviour : public Behaviour
    {
        VU2RID_CLASS(MonoBehaviour, Behaviour)
    public:
        // Calls the named method once after delay seconds, also when the
        // behaviour is disabled meanwhile; only CancelInvoke stops it.
        void Invoke(System::String* methodName, float time);
        // A repeat rate of 0 calls once; one neither 0 nor above 0.00001
        // raises ZuvevException and schedules nothing.
        void InvokeRepeating(System::String* methodName, float time, float repeatRate);
        void CancelInvoke();
        void CancelInvoke(System::String* methodName);
        bool IsInvoking();
        bool IsInvoking(System::String* methodName);

        // The returned object is the engine's coroutine handle, or null when
        // the routine finished at once.
        System::Object* StartCoroutine(System::Object* routine);
        System::Object* StartCoroutine_Auto(System::Object* routine);
        System::Object* StartCoroutine(System::String* methodName, System::Object* value);
        System::Object* StartCoroutine(System::String* methodName) { return StartCoroutine(methodName, nullptr); }
        void StopCoroutine(System::String* methodName);
        void StopCoroutine(System::Object* routine);
        void StopCoroutineViaEnumerator_Auto(System::Object* routine);
        void StopCoroutine_Auto(System::Object* routine);
        void StopAllCoroutines();

        bool get_useGUILayout();
        void set_useGUILayout(bool value);
    };
}
