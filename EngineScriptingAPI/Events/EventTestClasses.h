#pragma once
// Listener classes of the event tests, in a test assembly of their own
// ("Assembly-EventTests.dll"), registered once the runtime runs
// (EventTestSupport::RegisterTestClasses). Every call a listener receives is
// appended to Calls() as "name.Method(argument)".

#include <string>
#include <vector>

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace EventTests
{
    using ZuvevEngine::Events::ZuvevAction;
    using ZuvevEngine::Events::ZuvevEvent;

    std::vector<std::string>& Calls();
    std::string Text(System::Object* value);

    class Holder;

    // A script component whose base holds a private method.
    class ListenerBase : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ListenerBase, ZuvevEngine::MonoBehaviour)
    public:
        System::String* m_Name;
    private:
        void Secret();
    };

    class Listener : public ListenerBase
    {
        VU2RID_CLASS(Listener, ListenerBase)
    public:
        void OnVoid();
        void OnInt(int32_t value);
        void OnFloat(float value);
        void OnString(System::String* value);
        void OnBool(bool value);
        void OnObject(ZuvevEngine::Object* value);
        void OnGameObject(ZuvevEngine::GameObject* value);
        void OnPair(System::String* text, ZuvevEngine::Object* object);
        void OnHolder(Holder* value);
        // Takes only an object: no match for a float record.
        void Take(System::Object* value);
        void Throw(float value);
    };

    // A script component that declares an event field, as UI components do.
    class Holder : public Listener
    {
        VU2RID_CLASS(Holder, Listener)
    public:
        ZuvevEvent<>* m_OnClick;
    };

    // A listener that is no engine object.
    class Plain : public System::Object
    {
        VU2RID_CLASS(Plain, System::Object)
    public:
        void OnFloat(float value);
        static void StaticFloat(float value);
        // Counts its calls and sums its arguments without allocating (s_Count, s_Sum).
        static void Count(float value);
        // Adds to m_Sum: an instance listener that allocates nothing.
        void Add(float value) { m_Sum += value; }
        float m_Sum;
        static inline int32_t s_Count = 0;
        static inline float s_Sum = 0.0f;
    };

    // Changes the event it listens to while the event runs.
    class Meddler : public System::Object
    {
        VU2RID_CLASS(Meddler, System::Object)
    public:
        ZuvevEvent<float>* m_Event;
        ZuvevAction<float>* m_Add;
        ZuvevAction<float>* m_Remove;
        float m_Reinvoke;   // invokes the event again with this value once, when not 0
        void OnFloat(float value);
    };

    // A fake engine object: alive (a native pointer set) or destroyed.
    Listener* NewListener(const char* name, int32_t instanceID = 1, bool alive = true);
    ZuvevEngine::GameObject* NewGameObject(int32_t instanceID, bool alive = true);

    // Registers the test assembly once; call after the runtime started.
    void RegisterTestClasses();
}
