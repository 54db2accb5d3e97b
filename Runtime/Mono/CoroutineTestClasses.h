#pragma once
// Test support for coroutines: a script component class (assembly
// "Assembly-CSharp.dll") whose iterator methods write what they do into the
// script trace (ScriptComponentTestSupport.h). It derives from the engine
// assembly's MonoBehaviour and yields the assembly's own yield instructions.
//
// Queue once the runtime runs, before the script manager awakes (the core
// class table is built then): its classes derive from the assembly's, which
// static initialisation queues. Main thread.

#include <string>

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace CoroutineTest
{
    // Registers the script classes below (once per process).
    void Queue();

    // Appends to the script trace.
    void Record(const std::string& entry);

    // A script component whose routines record each step. Routines that wait
    // on an object take it as their argument or from m_Awaited.
    class Script : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Script, ZuvevEngine::MonoBehaviour)
    public:
        System::Object* m_Awaited;
        // What AwaitThenHandOver hands to Await once resumed.
        System::Object* m_Next;
        // Update disables the behaviour after recording.
        bool m_DisableInUpdate;

        void Update();
        void LateUpdate() { Record("LateUpdate"); }
        void FixedUpdate() { Record("FixedUpdate"); }
        void OnDisable();

        System::Collections::IEnumerator* NeverYields();
        System::Collections::IEnumerator* ThreeNulls();
        System::Collections::IEnumerator* Seconds(float seconds);
        System::Collections::IEnumerator* FixedStep();
        System::Collections::IEnumerator* EndOfFrame();
        // Yields Inner (one null) and goes on when it ends.
        System::Collections::IEnumerator* Outer();
        System::Collections::IEnumerator* Inner();
        // Yields an inner routine that ends in its first step.
        System::Collections::IEnumerator* OuterOfQuickInner();
        System::Collections::IEnumerator* QuickInner();
        // Yields m_Awaited (a coroutine, an operation, a download, anything).
        System::Collections::IEnumerator* Await();
        // Yields m_Awaited, then stops every coroutine of its behaviour
        // (itself too) inside the step that resumed it.
        System::Collections::IEnumerator* AwaitThenStopAll();
        // Yields m_Awaited; resumed, stops itself by its name and starts
        // Await on m_Next inside the same step.
        System::Collections::IEnumerator* AwaitThenHandOver();
        // Kind 0 a null, 1 a 1-second wait, 2 Inner; then "Waits <kind> end".
        System::Collections::IEnumerator* Waits(int32_t kind);
        // Throws in its second step.
        System::Collections::IEnumerator* ThrowsLater();
        void Plain() { Record("Plain"); }
        // Destroys its behaviour at once in its first step, then yields.
        System::Collections::IEnumerator* DestroysItsBehaviour();
        // An engine message answered by a routine (one null, then its end).
        System::Collections::IEnumerator* OnTransformParentChanged();

    };

    // A Start that runs as a coroutine and waits for the end of its frame.
    class StartsAsRoutine : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(StartsAsRoutine, ZuvevEngine::MonoBehaviour)
    public:
        System::Collections::IEnumerator* Start();
    };
}
