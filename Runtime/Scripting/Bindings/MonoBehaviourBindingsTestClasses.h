#pragma once
// Test support for the MonoBehaviour bindings: the engine assembly's
// Coroutine class as these tests see it (added to the test engine image
// "ZuvevEngine.dll"; the record in its first field and no finalizer, so the
// tests hand every record back themselves), and a script component class
// (assembly "Assembly-CSharp.dll") with a routine and a plain method, and
// one whose Awake destroys its game object at once when that is a clone.
//
// Queue before the runtime starts. Main thread.

#include "Runtime/Scripting/Testing/TestEngineImage.h"

namespace MonoBehaviourBindingsTest
{
    // Registered as ZuvevEngine.Coroutine.
    class CoroutineObject : public System::Object
    {
        VU2RID_CLASS(CoroutineObject, System::Object)
    public:
        void* m_Ptr;
    };

    class Runner : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Runner, ZuvevEngine::MonoBehaviour)
    public:
        // Yields null three times.
        System::Collections::IEnumerator* Steps();
        void Plain() {}
    };

    class CloneBreaker : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(CloneBreaker, ZuvevEngine::MonoBehaviour)
    public:
        void Awake();
    };

    // Adds the classes above to the test images (once per process).
    void Queue();
}
