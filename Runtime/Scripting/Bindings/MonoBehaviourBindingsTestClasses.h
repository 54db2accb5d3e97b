#pragma once
// Test support for the MonoBehaviour bindings: script component classes
// (assembly "Assembly-CSharp.dll") over the engine assembly's MonoBehaviour,
// one with a routine and a plain method, and one whose Awake destroys its
// game object at once when that is a clone.
//
// Queue from the fixture's SetUp (after the engine assembly, which
// registers itself at start-up), before the script manager awakes. Main thread.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace MonoBehaviourBindingsTest
{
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

    // Registers the classes above (once per process).
    void Queue();
}
