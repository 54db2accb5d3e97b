#pragma once
// ZuvevEngine.MonoBehaviour: the base class of every game script. Invokes
// and the coroutine entry points; the engine schedules both. A game class
// declares its message methods (Update, Start, ...) itself and registers
// each with VU2RID_METHOD: this class has none.

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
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

        // Coroutines. A routine is an enumerator (System.Collections.IEnumerator,
        // held as System::Object*), usually an iterator method's result. Its
        // first step runs inside StartCoroutine; the handle returned is null
        // when it finished there. The game object must be active in the
        // hierarchy. Started by name, the method is found on the script class
        // and called with the value (converted to its one parameter) and can
        // be stopped by that name.
        Coroutine* StartCoroutine(System::Object* routine);
        Coroutine* StartCoroutine_Auto(System::Object* routine);
        Coroutine* StartCoroutine(System::String* methodName, System::Object* value);
        Coroutine* StartCoroutine(System::String* methodName) { return StartCoroutine(methodName, nullptr); }
        // Every routine started from the method, waiting or not.
        void StopCoroutine(System::String* methodName);
        // The routine of that enumerator.
        void StopCoroutine(System::Object* routine);
        // Exactly that routine.
        void StopCoroutine(Coroutine* routine);
        void StopCoroutineViaEnumerator_Auto(System::Object* routine);
        void StopCoroutine_Auto(Coroutine* routine);
        void StopAllCoroutines();

        // Debug.Log of the message.
        static void print(System::Object* message);

        bool get_useGUILayout();
        void set_useGUILayout(bool value);
    };
}
