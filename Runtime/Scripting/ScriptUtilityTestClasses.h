#pragma once
// Script classes of the scripting-utility tests, in "Assembly-UtilityTest.dll";
// their methods append "<game object>.<Class>.<Method>" to ScriptTrace().

#include <atomic>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"

namespace UtilityTest
{
    const char* const kAssembly = "Assembly-UtilityTest.dll";
    // Registers the assembly (once), after the engine assembly.
    void Register();

    // Receives "Ping" ("Game.Receiver").
    class Receiver : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Receiver, ZuvevEngine::MonoBehaviour)
    public:
        void Ping();
    };
    // A receiver that is enumerable, as the engine's Transform is ("Game.DerivedReceiver").
    class DerivedReceiver : public Receiver
    {
        VU2RID_CLASS(DerivedReceiver, Receiver)
    public:
        virtual System::Collections::IEnumerator* GetEnumerator() { return nullptr; }
    };
    // Destroys its game object at once when pinged.
    class Destroyer : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Destroyer, ZuvevEngine::MonoBehaviour)
    public:
        void Ping();
    };
    // Counts its pings, on any thread ("Game.Counter").
    class Counter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Counter, ZuvevEngine::MonoBehaviour)
    public:
        static inline std::atomic<int> s_Pings{0};
        void Ping() { s_Pings.fetch_add(1); }
    };
    // No message methods.
    class Mute : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Mute, ZuvevEngine::MonoBehaviour)
    };
    // Invoke targets; requires a Camera.
    class Ticker : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Ticker, ZuvevEngine::MonoBehaviour)
    public:
        void Tick();
        void Tock();
    };
    // A script-backed asset class with a traced Awake ("Game.Settings").
    class Settings : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Settings, ZuvevEngine::ScriptableObject)
    public:
        void Awake();
    };
    class Bare : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Bare, ZuvevEngine::ScriptableObject)
    };
    // Destroy at once, in their Awake, their own behaviour or its game object.
    class AwakeDestroysSelf : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AwakeDestroysSelf, ZuvevEngine::MonoBehaviour)
    public:
        void Awake();
    };
    class AwakeDestroysGameObject : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AwakeDestroysGameObject, ZuvevEngine::MonoBehaviour)
    public:
        void Awake();
    };
    // Requires an AwakeDestroysGameObject.
    class NeedsGameObjectDestroyer : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(NeedsGameObjectDestroyer, ZuvevEngine::MonoBehaviour)
    };
    // A script-backed asset that destroys itself at once in its Awake, and
    // in its Reset (called while the world is not playing).
    class SelfDestroying : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(SelfDestroying, ZuvevEngine::ScriptableObject)
    public:
        void Awake();
        void Reset();
    };
}

// The script-component fixture over the utility test assembly, with
// hierarchy helpers.
class ScriptUtilityTest : public ScriptComponentTest
{
protected:
    ScriptUtilityTest() : ScriptComponentTest({UtilityTest::kAssembly}) {}

    void SetUp() override
    {
        UtilityTest::Register();
        ScriptComponentTest::SetUp();
    }

    MonoBehaviour& Add(Zuvev::GameObject& gameObject, const char* nameSpace, const char* name)
    {
        return AddScript(gameObject, ScriptClass(nameSpace, name));
    }
    // A game object made under the parent (active unless asked otherwise).
    Zuvev::GameObject& MakeChild(const char* name, Zuvev::GameObject& parent, bool active = true)
    {
        Zuvev::GameObject& child = MakeGameObject(name);
        child.GetComponentTransform().SetParent(&parent.GetComponentTransform());
        if (!active)
            child.SetSelfActive(false);
        return child;
    }
    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return scripting_class_get_object(klass); }
};
