#include "Runtime/Mono/MonoBehaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Physics/Collision.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DScriptingClasses.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Mono/MonoBehaviourAnimationBinding.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/IMGUI/IDList.h"
#include "Runtime/Interfaces/RecordingAudioModule.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Testing/LogCapture.h"

extern MessageIdentifier kTransformParentChanged;
extern MessageIdentifier kSceneWasLoaded;
extern MessageIdentifier kPlayerPause;
extern MessageIdentifier kJointBreak;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kEnterContact;
extern MessageIdentifier kCollisionEnter2D;
extern MessageIdentifier kTriggerEnter2D;

// Script classes of these tests. Each call appends "<game object>.<call>" to
// the trace, then runs the action a test set for it.
namespace LifeCycleScripts
{
    using System::Collections::IEnumerator;

    inline std::map<std::string, std::function<void(MonoBehaviour&)> >& Actions()
    {
        static std::map<std::string, std::function<void(MonoBehaviour&)> > actions;
        return actions;
    }

    inline void Run(ZuvevEngine::Object* self, const char* what)
    {
        TraceCall(self, what);
        auto found = Actions().find(OwnerNameOf(self) + "." + what);
        if (found == Actions().end())
            return;
        // A copy: the action may replace or erase itself.
        const std::function<void(MonoBehaviour&)> action = found->second;
        action(*static_cast<MonoBehaviour*>(self->m_CachedPtr));
    }

    inline std::string Text(System::String* string)
    {
        std::string text;
        for (int32_t i = 0; string != nullptr && i < vu2rid_string_length(string); ++i)
            text += static_cast<char>(vu2rid_string_chars(string)[i]);
        return text;
    }

    class Probe : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Probe, ZuvevEngine::MonoBehaviour)
    public:
        void Awake() { Run(this, "Awake"); }
        void OnEnable() { Run(this, "OnEnable"); }
        void Start() { Run(this, "Start"); }
        void FixedUpdate() { Run(this, "FixedUpdate"); }
        void Update() { Run(this, "Update"); }
        void LateUpdate() { Run(this, "LateUpdate"); }
        void OnDisable() { Run(this, "OnDisable"); }
        void OnDestroy() { Run(this, "OnDestroy"); }
        void Reset() { Run(this, "Reset"); }
    };

    class FailingAwake : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FailingAwake, ZuvevEngine::MonoBehaviour)
    public:
        void Awake()
        {
            Run(this, "Awake");
            Vu2Rid::RaiseException("System", "InvalidOperationException", "not ready");
        }
        void OnEnable() { Run(this, "OnEnable"); }
        void Update() { Run(this, "Update"); }
    };

    class GUIOnly : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GUIOnly, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI() { Run(this, "OnGUI"); }
    };

    class Settings : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Settings, ZuvevEngine::ScriptableObject)
    public:
        void Awake() { Run(this, "Awake"); }
        void OnEnable() { Run(this, "OnEnable"); }
        void OnDisable() { Run(this, "OnDisable"); }
        void OnDestroy() { Run(this, "OnDestroy"); }
    };

    struct Point
    {
        VU2RID_STRUCT(Point);
        int32_t x;
        int32_t y;
    };

    class Animal : public System::Object
    {
        VU2RID_CLASS(Animal, System::Object)
    };
    class Dog : public Animal
    {
        VU2RID_CLASS(Dog, Animal)
    };

    // Receivers of engine messages and of calls with one argument.
    class Receiver : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Receiver, ZuvevEngine::MonoBehaviour)
    public:
        void Record(const std::string& what) { TraceCall(this, what.c_str()); }

        void OnTransformParentChanged() { Run(this, "OnTransformParentChanged()"); }
        void OnLevelWasLoaded(int32_t level) { Record("OnLevelWasLoaded(" + std::to_string(level) + ")"); }
        void OnApplicationPause(bool paused) { Record(std::string("OnApplicationPause(") + (paused ? "true" : "false") + ")"); }
        void OnJointBreak(float force) { Record("OnJointBreak(" + std::to_string(force) + ")"); }
        void OnControllerColliderHit(ZuvevEngine::Collision* hit) { Record(hit != nullptr ? "OnControllerColliderHit(hit)" : "OnControllerColliderHit(null)"); }
        void OnCollisionEnter(ZuvevEngine::Collision* collision) { Record(collision != nullptr ? "OnCollisionEnter(collision)" : "OnCollisionEnter(null)"); }
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision) { Record(collision != nullptr ? "OnCollisionEnter2D(collision)" : "OnCollisionEnter2D(null)"); }
        // Declared with a base of the message's class (a 2D collider).
        void OnTriggerEnter2D(ZuvevEngine::Component* other)
        {
            Record(std::string("OnTriggerEnter2D(") + (other != nullptr ? std::to_string(other->m_InstanceID != 0) : "null") + ")");
        }

        void NoArgs() { Record("NoArgs()"); }
        void TakesInt(int32_t value) { Record("TakesInt(" + std::to_string(value) + ")"); }
        void TakesFloat(float value) { Record("TakesFloat(" + std::to_string(value) + ")"); }
        void TakesDouble(double value) { Record("TakesDouble(" + std::to_string(value) + ")"); }
        void TakesBool(bool value) { Record(std::string("TakesBool(") + (value ? "true" : "false") + ")"); }
        void TakesString(System::String* value) { Record("TakesString(" + Text(value) + ")"); }
        void TakesPoint(Point value) { Record("TakesPoint(" + std::to_string(value.x) + "," + std::to_string(value.y) + ")"); }
        void TakesAnimal(Animal* value) { Record(std::string("TakesAnimal(") + (Vu2Rid::Is<Dog>(value) ? "dog" : "other") + ")"); }
        void TakesObject(System::Object* value) { Record(std::string("TakesObject(") + (value != nullptr ? "set" : "null") + ")"); }
        // Only reflection widens an int to a long.
        void TakesLong(int64_t value) { Record("TakesLong(" + std::to_string(value) + ")"); }
        void TakesTwo(int32_t, int32_t) { Record("TakesTwo()"); }

        void OnRenderObject() { Record("OnRenderObject"); }
        void OnRenderImage(ZuvevEngine::RenderTexture*, ZuvevEngine::RenderTexture*) { Record("OnRenderImage"); }
        void OnAudioFilterRead(Vu2Rid::ArrayOf<float>, int32_t) { Record("OnAudioFilterRead"); }
    };

    // What a 2D collision handler was given, read at the call.
    struct ReceivedCollision2D
    {
        std::string receiver;
        std::string rigidbody;  // the other side's body's game object, or "<none>"
        std::string collider;
        std::vector<ZuvevEngine::ContactPoint2D> contacts;
        ZuvevEngine::Vector2 relativeVelocity;
        bool enabled = false;
    };
    inline std::vector<ReceivedCollision2D>& ReceivedCollisions2D()
    {
        static std::vector<ReceivedCollision2D> received;
        return received;
    }

    class CollisionProbe2D : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(CollisionProbe2D, ZuvevEngine::MonoBehaviour)
    public:
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
        {
            ReceivedCollision2D received;
            received.receiver = OwnerNameOf(this);
            received.rigidbody = OwnerNameOf(collision->get_rigidbody());
            received.collider = OwnerNameOf(collision->get_collider());
            for (size_t i = 0; i < collision->get_contacts().Length(); ++i)
                received.contacts.push_back(collision->get_contacts()[i]);
            received.relativeVelocity = collision->get_relativeVelocity();
            received.enabled = collision->get_enabled();
            ReceivedCollisions2D().push_back(received);
        }
    };

    // Declared with the 3D collision: the cache refuses the handler.
    class MistypedCollisionProbe2D : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MistypedCollisionProbe2D, ZuvevEngine::MonoBehaviour)
    public:
        void OnCollisionEnter2D(ZuvevEngine::Collision*) { TraceCall(this, "OnCollisionEnter2D"); }
    };
}

VU2RID_DESCRIBE(LifeCycleScripts::Probe)
{
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnDestroy);
    VU2RID_METHOD(Reset);
}
VU2RID_DESCRIBE(LifeCycleScripts::FailingAwake)
{
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Update);
}
VU2RID_DESCRIBE(LifeCycleScripts::GUIOnly) { VU2RID_METHOD(OnGUI); }
VU2RID_DESCRIBE(LifeCycleScripts::Settings)
{
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnDestroy);
}
VU2RID_DESCRIBE(LifeCycleScripts::Point)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
}
VU2RID_DESCRIBE(LifeCycleScripts::CollisionProbe2D) { VU2RID_METHOD(OnCollisionEnter2D); }
VU2RID_DESCRIBE(LifeCycleScripts::MistypedCollisionProbe2D) { VU2RID_METHOD(OnCollisionEnter2D); }
VU2RID_DESCRIBE(LifeCycleScripts::Animal) {}
VU2RID_DESCRIBE(LifeCycleScripts::Dog) {}
VU2RID_DESCRIBE(LifeCycleScripts::Receiver)
{
    VU2RID_METHOD(OnTransformParentChanged);
    VU2RID_METHOD(OnLevelWasLoaded);
    VU2RID_METHOD(OnApplicationPause);
    VU2RID_METHOD(OnJointBreak);
    VU2RID_METHOD(OnControllerColliderHit);
    VU2RID_METHOD(OnCollisionEnter);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnTriggerEnter2D);
    VU2RID_METHOD(NoArgs);
    VU2RID_METHOD(TakesInt);
    VU2RID_METHOD(TakesFloat);
    VU2RID_METHOD(TakesDouble);
    VU2RID_METHOD(TakesBool);
    VU2RID_METHOD(TakesString);
    VU2RID_METHOD(TakesPoint);
    VU2RID_METHOD(TakesAnimal);
    VU2RID_METHOD(TakesObject);
    VU2RID_METHOD(TakesLong);
    VU2RID_METHOD(TakesTwo);
    VU2RID_METHOD(OnRenderObject);
    VU2RID_METHOD(OnRenderImage);
    VU2RID_METHOD(OnAudioFilterRead);
}

namespace
{
    using namespace LifeCycleScripts;
    using Zuvev::GameObject;

    void RegisterLifeCycleImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-LifeCycle.dll");
        Vu2Rid::RegisterValueType<Point>(image, "", "Point");
        Vu2Rid::RegisterClass<Animal>(image, "", "Animal");
        Vu2Rid::RegisterClass<Dog>(image, "", "Dog");
        Vu2Rid::RegisterClass<Probe>(image, "", "Probe");
        Vu2Rid::RegisterClass<FailingAwake>(image, "", "FailingAwake");
        Vu2Rid::RegisterClass<GUIOnly>(image, "", "GUIOnly");
        Vu2Rid::RegisterClass<Settings>(image, "Game", "Settings");
        Vu2Rid::RegisterClass<Receiver>(image, "", "Receiver");
        Vu2Rid::RegisterClass<CollisionProbe2D>(image, "", "CollisionProbe2D");
        Vu2Rid::RegisterClass<MistypedCollisionProbe2D>(image, "", "MistypedCollisionProbe2D");
    }
    // Once per process, after the engine assembly its classes derive from
    // (queued at static initialisation, so never from a static initialiser).
    void QueueLifeCycleImage()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterLifeCycleImage), true);
        (void)s_Queued;
    }

    typedef std::vector<std::string> Trace;

    class MonoBehaviourTest : public ScriptComponentTest
    {
    protected:
        MonoBehaviourTest() : ScriptComponentTest({ "Assembly-LifeCycle.dll" }) { QueueLifeCycleImage(); }

        void SetUp() override
        {
            ScriptComponentTest::SetUp();
            // The assembly's constructors call the engine: a scriptable
            // object's connects it to its engine object.
            RegisterAllInternalCalls();
        }

    public:
        void TearDown() override
        {
            Actions().clear();
            ScriptComponentTest::TearDown();
        }

        static ScriptingClassPtr Class(const char* name) { return ScriptClass("", name); }

        MonoBehaviour& AddProbe(GameObject& gameObject) { return AddScript(gameObject, Class("Probe")); }

        // A script component made as loading makes one: produced, given its
        // class, stored enabled or not, then woken.
        MonoBehaviour& LoadScript(GameObject& gameObject, ScriptingClassPtr klass, bool enabled)
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
                Object::Produce(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            behaviour->SetClass(klass);
            behaviour->SetEnabled(enabled);
            GameObject::AddComponentInternal(gameObject, *behaviour);
            behaviour->AwakeFromLoad(kDidLoadFromDisk);
            return *behaviour;
        }
    };

    struct LifeCycleCase
    {
        const char* name;
        std::function<void(MonoBehaviourTest&)> run;
        Trace expected;
    };
}

// Each scenario against its trace; "|" marks the end of a frame.
TEST_F(MonoBehaviourTest, LifeCycle_CallsEachScriptMethodInOrder)
{
    const std::vector<LifeCycleCase> cases = {
        { "enabled on an active object: Awake, OnEnable; Start at the next frame's first pass, before every update",
          [](MonoBehaviourTest& t) {
              t.AddProbe(t.MakeGameObject("A"));
              ScriptTrace().push_back("|");
              t.RunFrame();
              ScriptTrace().push_back("|");
              t.RunFrame();
          },
          { "A.Awake", "A.OnEnable", "|", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "|", "A.FixedUpdate", "A.Update",
            "A.LateUpdate" } },
        { "loaded disabled: Awake only, then OnEnable and Start once enabled",
          [](MonoBehaviourTest& t) {
              MonoBehaviour& behaviour = t.LoadScript(t.MakeGameObject("A"), Class("Probe"), false);
              t.RunFrame();
              ScriptTrace().push_back("|");
              behaviour.SetEnabled(true);
              t.RunFrame();
          },
          { "A.Awake", "|", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate" } },
        { "added inside another's Start (a frame-start pass): Awake and OnEnable at once, Start never in that pass",
          [](MonoBehaviourTest& t) {
              GameObject& gameObject = t.MakeGameObject("A");
              GameObject& other = t.MakeGameObject("B", false);
              Actions()["A.Start"] = [&](MonoBehaviour&) {
                  other.Activate();
                  t.AddProbe(other);
              };
              t.AddProbe(gameObject);
              t.RunFrame();
          },
          { "A.Awake", "A.OnEnable", "A.Start", "B.Awake", "B.OnEnable", "A.FixedUpdate", "B.Start", "B.FixedUpdate", "A.Update",
            "B.Update", "A.LateUpdate", "B.LateUpdate" } },
        { "added inside an Update: Start in the frame's pass after the updates, before its LateUpdate",
          [](MonoBehaviourTest& t) {
              GameObject& gameObject = t.MakeGameObject("A");
              GameObject& other = t.MakeGameObject("B");
              t.AddProbe(gameObject);
              t.RunFrame();
              ScriptTrace().clear();
              Actions()["A.Update"] = [&](MonoBehaviour&) {
                  Actions().erase("A.Update");
                  t.AddProbe(other);
              };
              t.RunFrame();
          },
          { "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "B.Start", "A.LateUpdate", "B.LateUpdate" } },
        { "on an inactive object: nothing until it is activated",
          [](MonoBehaviourTest& t) {
              GameObject& gameObject = t.MakeGameObject("A", false);
              t.AddProbe(gameObject);
              t.RunFrame();
              ScriptTrace().push_back("|");
              gameObject.Activate();
              t.RunFrame();
          },
          { "|", "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate" } },
        { "Awake that throws: disabled, no OnEnable, no updates",
          [](MonoBehaviourTest& t) {
              LogCapture log;
              MonoBehaviour& behaviour = t.AddScript(t.MakeGameObject("A"), Class("FailingAwake"));
              t.RunFrame();
              EXPECT_FALSE(behaviour.GetEnabled());
              EXPECT_TRUE(log.Contains("not ready"));
          },
          { "A.Awake" } },
        { "disabled inside its own Update: OnDisable at once, no further calls",
          [](MonoBehaviourTest& t) {
              t.AddProbe(t.MakeGameObject("A"));
              Actions()["A.Update"] = [](MonoBehaviour& self) { self.SetEnabled(false); };
              t.RunFrame();
              ScriptTrace().push_back("|");
              t.RunFrame();
          },
          { "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.OnDisable", "|" } },
        { "destroyed inside its own Update: OnDisable, OnDestroy, and the frame goes on",
          [](MonoBehaviourTest& t) {
              t.AddProbe(t.MakeGameObject("A"));
              t.AddProbe(t.MakeGameObject("B"));
              Actions()["A.Update"] = [](MonoBehaviour& self) { DestroyObjectHighLevel(&self); };
              t.RunFrame();
          },
          { "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
            "A.OnDisable", "A.OnDestroy", "B.Update", "B.LateUpdate" } },
        { "never awoken, then destroyed: no OnDestroy",
          [](MonoBehaviourTest& t) {
              MonoBehaviour& behaviour = t.AddProbe(t.MakeGameObject("A", false));
              DestroyObjectHighLevel(&behaviour);
              t.RunFrame();
          },
          {} },
        { "a scriptable object: Awake and OnEnable at load, OnDisable and OnDestroy when destroyed",
          [](MonoBehaviourTest&) {
              MonoBehaviour* asset = static_cast<MonoBehaviour*>(
                  Object::Produce(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
              asset->SetName("Config");
              asset->SetClass(ScriptClass("Game", "Settings"));
              asset->AwakeFromLoad(kDidLoadFromDisk);
              ScriptTrace().push_back("|");
              DestroyObjectHighLevel(asset);
          },
          { "Config.Awake", "Config.OnEnable", "|", "Config.OnDisable", "Config.OnDestroy" } },
    };
    for (const LifeCycleCase& scenario : cases)
    {
        SCOPED_TRACE(scenario.name);
        ScriptTrace().clear();
        Actions().clear();
        scenario.run(*this);
        EXPECT_EQ(scenario.expected, ScriptTrace());
        Actions().clear();
        DestroyMadeObjects();
    }
}

TEST_F(MonoBehaviourTest, Registration_FollowsEnabledAndActive_AndDestructionLeavesTheLists)
{
    GameObject& gameObject = MakeGameObject("A", false);
    MonoBehaviour& behaviour = AddProbe(gameObject);
    EXPECT_FALSE(behaviour.IsAddedToManager()) << "inactive game object";
    behaviour.SetEnabled(false);
    gameObject.Activate();
    EXPECT_FALSE(behaviour.IsAddedToManager()) << "disabled";
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    gameObject.Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);  // enabled while inactive: only the flag
    EXPECT_FALSE(behaviour.IsAddedToManager());
    gameObject.Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());

    GetBehaviourManager().IntegrateLists();
    GetLateBehaviourManager().IntegrateLists();
    GetFixedBehaviourManager().IntegrateLists();
    DestroyObjectHighLevel(&gameObject);
    ScriptTrace().clear();
    RunFrame();
    EXPECT_TRUE(ScriptTrace().empty());
}

TEST_F(MonoBehaviourTest, ScriptChange_OnDisableThatDestroysOrDisables_IsCalledOnce_AndTheRebuildHonoursIt)
{
    struct Case
    {
        const char* name;
        std::function<void(MonoBehaviour&)> onDisable;
        bool destroyed;
        Trace expected;
    };
    const Case cases[] = {
        { "destroys the behaviour: the rebuild ends", [](MonoBehaviour& self) { DestroyObjectHighLevel(&self); }, true,
          { "A.OnDisable", "A.OnDestroy" } },
        { "disables the behaviour: rebuilt, but it stays out of the managers", [](MonoBehaviour& self) { self.SetEnabled(false); },
          false, { "A.OnDisable" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MonoBehaviour& behaviour = AddProbe(MakeGameObject("A"));
        const int instanceID = behaviour.GetInstanceID();
        Actions()["A.OnDisable"] = c.onDisable;
        ScriptTrace().clear();
        behaviour.SetClass(Class("Probe"));
        Actions().clear();
        EXPECT_EQ(c.destroyed, Object::IDToPointer(instanceID) == nullptr);
        if (!c.destroyed)
        {
            EXPECT_NE(nullptr, behaviour.GetInstance());
            EXPECT_FALSE(behaviour.IsAddedToManager());
        }
        EXPECT_EQ(c.expected, ScriptTrace());
        DestroyMadeObjects();
    }
}

TEST_F(MonoBehaviourTest, MissingScript_WarnsOncePerRebuild_AndTakesPartInNothing)
{
    MonoScript* missing = static_cast<MonoScript*>(Object::Produce(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    missing->Reset();
    missing->InitializeAndRegisterScript(std::string(), "Gone", "", "Assembly-LifeCycle.dll", false);
    missing->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    GameObject& gameObject = MakeGameObject("A");
    LogCapture log;
    Zuvev::Component* added = AddComponentUnchecked(gameObject, MonoBehaviour::GetClassIDStatic(), nullptr, missing, nullptr);
    ASSERT_NE(nullptr, added);
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*added);
    EXPECT_EQ(1u, log.Count("The referenced script on this Behaviour is missing!"));
    EXPECT_EQ(nullptr, behaviour.GetInstance());
    EXPECT_FALSE(behaviour.CallMethodInactive("Update"));
    MessageData data;
    gameObject.SendMessageAny(kTransformParentChanged, data);
    RunFrame();
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ(1u, log.Count("missing"));
    behaviour.RebuildMonoInstanceFromScriptChange(nullptr, nullptr);
    EXPECT_EQ(2u, log.Count("The referenced script on this Behaviour is missing!"));
    EXPECT_TRUE(ScriptTrace().empty());
    DestroyObjectHighLevel(missing);
}

TEST_F(MonoBehaviourTest, OnGUIOnly_WithTheGUIModuleStripped_PrintsTheConsoleLineAndJoinsNoUpdateList)
{
    LogCapture log;
    MonoBehaviour& behaviour = AddScript(MakeGameObject("A"), Class("GUIOnly"));
    EXPECT_TRUE(log.Contains("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped."));
    RunFrame();
    EXPECT_FALSE(behaviour.DoGUI(0, 0, 0));
    EXPECT_TRUE(ScriptTrace().empty());
}

namespace
{
    // The GUI module as the script component sees it: a list and OnGUI by invocation.
    class TestGUIModule : public IMGUIScriptHooks
    {
    public:
        bool MonoBehaviourDoGUI(int displayIndex, ObjectGUIState& state, int layoutType, int x, ScriptingMethodVu2Rid onGUI,
                                MonoBehaviour& behaviour) override
        {
            calls.push_back(std::to_string(displayIndex) + "," + std::to_string(layoutType) + "," + std::to_string(x));
            lastState = &state;
            ScriptingInvocation invocation(onGUI);
            invocation.object = behaviour.GetInstance();
            return invocation.Invoke() == nullptr;
        }
        void AddGUIScript(BehaviourListNode& node) override { list.push_back(node); }
        int QueryGUIDisplayTarget(ScriptingClassPtr) override { return 3; }

        BehaviourList list;
        std::vector<std::string> calls;
        ObjectGUIState* lastState = nullptr;
    };


}

TEST_F(MonoBehaviourTest, OnGUI_WithTheGUIModule_JoinsItsListWithTheDisplayTarget_AndRunsThroughIt)
{
    TestGUIModule gui;
    SetIMGUIScriptHooks(&gui);
    MonoBehaviour& behaviour = AddScript(MakeGameObject("A"), Class("GUIOnly"));
    EXPECT_EQ(1u, gui.list.size_slow());
    EXPECT_EQ(3, behaviour.GetGUIDisplayTarget());
    EXPECT_TRUE(behaviour.DoGUI(1, 7, 2));
    EXPECT_EQ((std::vector<std::string>{ "2,1,7" }), gui.calls);
    EXPECT_EQ(&behaviour.GetObjectGUIState(), gui.lastState);
    EXPECT_EQ((Trace{ "A.OnGUI" }), ScriptTrace());
    behaviour.SetEnabled(false);
    EXPECT_TRUE(gui.list.empty());
    SetIMGUIScriptHooks(nullptr);
}

TEST_F(MonoBehaviourTest, AudioFilter_MadeOnlyForOnAudioFilterRead_BypassedWhileDisabled_DeletedAtCleanup)
{
    RecordingAudioModule audio;
    SetIAudio(&audio);
    MonoBehaviour& probe = AddProbe(MakeGameObject("P"));
    EXPECT_EQ(nullptr, probe.GetOrCreateDSP());
    EXPECT_EQ(0, audio.Count("CreateAudioCustomFilter"));

    MonoBehaviour& receiver = AddScript(MakeGameObject("R"), Class("Receiver"));
    EXPECT_EQ(1, audio.Count("CreateAudioCustomFilter"));
    EXPECT_NE(nullptr, receiver.GetDSP());
    receiver.SetEnabled(false);
    receiver.SetEnabled(true);
    std::vector<std::string> bypass;
    for (const std::string& call : audio.calls)
        if (call.rfind("SetBypassOnDSP", 0) == 0)
            bypass.push_back(call);
    EXPECT_EQ((std::vector<std::string>{ "SetBypassOnDSP 0", "SetBypassOnDSP 1", "SetBypassOnDSP 0" }), bypass);
    DestroyObjectHighLevel(&receiver);
    EXPECT_EQ(1, audio.Count("DeleteAudioCustomFilter 1")) << "the filter made, deleted once";
    SetIAudio(nullptr);
}

TEST_F(MonoBehaviourTest, RenderHooks_JoinTheRenderManagerListAndTheCameraFilters_WhileEnabled)
{
    RenderManager::InitializeClass();
    RenderManager& renderManager = GetRenderManager();
    GameObject& gameObject = CreateGameObjectWithHideFlags("Cam", true, 0, "Transform", "Camera", nullptr);
    Camera* camera = static_cast<Camera*>(gameObject.QueryComponentImplementation(Camera::GetClassIDStatic()));
    ASSERT_NE(nullptr, camera);
    AddProbe(gameObject);
    EXPECT_TRUE(renderManager.GetOnRenderObjectCallbacks().empty());
    EXPECT_TRUE(camera->GetImageFilters().empty());

    MonoBehaviour& receiver = AddScript(gameObject, Class("Receiver"));
    ASSERT_EQ(1u, renderManager.GetOnRenderObjectCallbacks().size_slow());
    EXPECT_EQ(&receiver, renderManager.GetOnRenderObjectCallbacks().front().GetData());
    ASSERT_EQ(1u, camera->GetImageFilters().size());
    const ImageFilter filter = camera->GetImageFilters()[0];
    EXPECT_EQ(&receiver, filter.behaviour);
    ScriptTrace().clear();
    renderManager.InvokeOnRenderObjectCallbacks();
    filter.callback(&receiver, nullptr, nullptr);
    EXPECT_EQ((Trace{ "Cam.OnRenderObject", "Cam.OnRenderImage" }), ScriptTrace());

    receiver.SetEnabled(false);
    EXPECT_TRUE(renderManager.GetOnRenderObjectCallbacks().empty());
    EXPECT_TRUE(camera->GetImageFilters().empty());
    DestroyObjectHighLevel(&gameObject);
    RenderManager::CleanupClass();
}

TEST_F(MonoBehaviourTest, EnabledCurveBinding_DisablesNearZero_AndEnablesFartherAway)
{
    const MonoBehaviourPropertyBinding* binding = GetMonoBehaviourAnimationBinding();
    ASSERT_NE(nullptr, binding);
    ZuvevEngine::Animation::GenericBinding generic;
    EXPECT_TRUE(binding->GenerateBinding(ZuvevStr("m_Enabled"), false, generic));
    EXPECT_FALSE(binding->GenerateBinding(ZuvevStr("m_Enabled"), true, generic));
    EXPECT_FALSE(binding->GenerateBinding(ZuvevStr("m_Script"), false, generic));
    MonoBehaviour& probe = AddProbe(MakeGameObject("A"));
    ZuvevEngine::Animation::BoundCurve bound;
    EXPECT_EQ(0.0f, binding->GetFloatValue(bound));
    EXPECT_EQ(100001, binding->BindValue(probe, generic, bound));
    bound.targetObject = &probe;
    const struct
    {
        float value;
        bool enabled;
    } cases[] = { { 0.0005f, false }, { 0.5f, true }, { 0.0f, false }, { -0.5f, true }, { -0.0005f, false } };
    for (const auto& c : cases)
    {
        binding->SetFloatValue(bound, c.value);
        EXPECT_EQ(c.enabled, probe.GetEnabled()) << c.value;
        EXPECT_EQ(c.enabled ? 1.0f : 0.0f, binding->GetFloatValue(bound)) << c.value;
    }
}

TEST_F(MonoBehaviourTest, EditMode_AddingCallsReset_AndAMissingScriptIsNotReported)
{
    SetWorldPlayingForTests(false);
    LogCapture log;
    AddProbe(MakeGameObject("A"));
    MonoBehaviour& missing = *static_cast<MonoBehaviour*>(
        AddComponentUnchecked(MakeGameObject("B"), MonoBehaviour::GetClassIDStatic(), nullptr, nullptr, nullptr));
    SetWorldPlayingForTests(true);
    // The script is assigned after the component joined its active object.
    EXPECT_EQ((Trace{ "A.Awake", "A.OnEnable", "A.Reset" }), ScriptTrace());
    EXPECT_FALSE(log.Contains("missing"));
    EXPECT_EQ(nullptr, missing.GetInstance());
}

namespace
{
    ScriptingObjectPtr ConvertTestCollision(void* collision)
    {
        return collision != nullptr ? reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::New<ZuvevEngine::Collision>()) : nullptr;
    }
    ScriptingObjectPtr ConvertTestCollision2D(void* collision)
    {
        return collision != nullptr ? reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::New<ZuvevEngine::Collision2D>()) : nullptr;
    }
}

TEST_F(MonoBehaviourTest, Messages_ConvertEachArgumentKind)
{
    SetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter, &ConvertTestCollision);
    SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, &ConvertTestCollision2D);
    GameObject& gameObject = CreateGameObjectWithHideFlags("R", true, 0, "Transform", "BoxCollider2D", nullptr);
    AddScript(gameObject, Class("Receiver"));
    int contact = 1;
    ScriptingObjectPtr hit = reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::New<ZuvevEngine::Collision>());
    MessageData scriptObject;
    scriptObject.type = MessageIdentifier::kScriptObjectParameter;
    scriptObject.scriptObject = hit;
    MessageData collision;
    collision.type = MessageIdentifier::kCollisionParameter;
    collision.data = reinterpret_cast<intptr_t>(&contact);
    MessageData collision2D = collision;
    collision2D.type = MessageIdentifier::kCollision2DParameter;
    Zuvev::Component* collider = gameObject.QueryComponentImplementation(BoxCollider2D::GetClassIDStatic());
    MessageData engineObject = MessageData::ObjectPtr(collider, kTriggerEnter2D.parameterClassID);
    MessageData none;
    MessageData level = MessageData::Int(3);
    MessageData pause = MessageData::Bool(true);
    MessageData force = MessageData::Float(2.5f);
    const struct
    {
        const MessageIdentifier* message;
        MessageData* data;
        const char* expected;
    } cases[] = {
        { &kTransformParentChanged, &none, "R.OnTransformParentChanged()" },
        { &kSceneWasLoaded, &level, "R.OnLevelWasLoaded(3)" },
        { &kPlayerPause, &pause, "R.OnApplicationPause(true)" },
        { &kJointBreak, &force, "R.OnJointBreak(2.500000)" },
        { &kControllerColliderHit, &scriptObject, "R.OnControllerColliderHit(hit)" },
        { &kEnterContact, &collision, "R.OnCollisionEnter(collision)" },
        { &kCollisionEnter2D, &collision2D, "R.OnCollisionEnter2D(collision)" },
        { &kTriggerEnter2D, &engineObject, "R.OnTriggerEnter2D(1)" },
    };
    for (const auto& c : cases)
    {
        ScriptTrace().clear();
        gameObject.SendMessageAny(*c.message, *c.data);
        EXPECT_EQ((Trace{ c.expected }), ScriptTrace()) << c.message->messageName;
    }
    SetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter, nullptr);
    SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, nullptr);
    DestroyObjectHighLevel(&gameObject);
}

TEST_F(MonoBehaviourTest, Messages_AReceiverThatDestroysItsGameObject_EndsTheSend)
{
    GameObject& gameObject = MakeGameObject("A");
    AddScript(gameObject, Class("Receiver"));
    AddScript(gameObject, Class("Receiver"));
    Actions()["A.OnTransformParentChanged()"] = [](MonoBehaviour& self) { DestroyObjectHighLevel(self.GetGameObjectPtr()); };
    const int gameObjectID = gameObject.GetInstanceID();
    ScriptTrace().clear();
    MessageData data;
    gameObject.SendMessageAny(kTransformParentChanged, data);
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    EXPECT_EQ((Trace{ "A.OnTransformParentChanged()" }), ScriptTrace());
}

TEST_F(MonoBehaviourTest, Messages_AScriptObjectOfAnotherClass_IsRefusedWithTheMismatchText)
{
    GameObject& gameObject = MakeGameObject("R");
    AddScript(gameObject, Class("Receiver"));
    MessageData data;
    data.type = MessageIdentifier::kScriptObjectParameter;
    data.scriptObject = reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::New<ZuvevEngine::Collision2D>());
    LogCapture log;
    gameObject.SendMessageAny(kControllerColliderHit, data);
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_TRUE(log.Contains("OnControllerColliderHit couldn't be called because the expected parameter Collision doesn't match Collision2D."));
}

namespace
{
    struct ArgumentCase
    {
        const char* method;
        std::function<ScriptingObjectPtr()> argument;
        const char* expected;  // trace entry, or null for no call
        const char* logged;    // error text, or null
    };
}

TEST_F(MonoBehaviourTest, InvokeMethodOrCoroutineChecked_ConvertsTheArgumentToTheParameter)
{
    MonoBehaviour& receiver = AddScript(MakeGameObject("R"), Class("Receiver"));
    auto box = [](auto value) { return [value] { return reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::Box(value)); }; };
    auto none = [] { return ScriptingObjectPtr(nullptr); };
    const std::vector<ArgumentCase> cases = {
        { "NoArgs", box(int32_t(5)), "R.NoArgs()", nullptr },
        { "NoArgs", none, "R.NoArgs()", nullptr },
        { "TakesInt", box(int32_t(7)), "R.TakesInt(7)", nullptr },
        { "TakesInt", box(2.9f), "R.TakesInt(2)", nullptr },
        { "TakesInt", box(-2.9), "R.TakesInt(-2)", nullptr },
        { "TakesFloat", box(1.5), "R.TakesFloat(1.500000)", nullptr },
        { "TakesFloat", box(int32_t(3)), "R.TakesFloat(3.000000)", nullptr },
        { "TakesDouble", box(0.25f), "R.TakesDouble(0.250000)", nullptr },
        { "TakesDouble", box(int32_t(4)), "R.TakesDouble(4.000000)", nullptr },
        { "TakesBool", box(true), "R.TakesBool(true)", nullptr },
        { "TakesString", [] { return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("hi")); }, "R.TakesString(hi)", nullptr },
        { "TakesPoint", box(Point{ 1, 2 }), "R.TakesPoint(1,2)", nullptr },
        { "TakesAnimal", [] { return reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::New<Dog>()); }, "R.TakesAnimal(dog)", nullptr },
        { "TakesObject", box(int32_t(1)), "R.TakesObject(set)", nullptr },
        // No engine conversion: the reflection call widens it.
        { "TakesLong", box(int32_t(9)), "R.TakesLong(9)", nullptr },
        { "TakesInt", none, nullptr,
          "Failed to call function TakesInt of class Receiver\nCalling function TakesInt with no parameters but the function requires 1." },
        { "TakesTwo", box(int32_t(1)), nullptr,
          "Failed to call function TakesTwo of class Receiver\nCalling function TakesTwo with 1 parameter but the function requires 2." },
    };
    for (const ArgumentCase& c : cases)
    {
        SCOPED_TRACE(c.method);
        ScriptTrace().clear();
        LogCapture log;
        receiver.InvokeMethodOrCoroutineChecked(receiver.FindMethod(c.method), c.argument());
        EXPECT_EQ(c.expected != nullptr ? Trace{ c.expected } : Trace{}, ScriptTrace());
        if (c.logged != nullptr)
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else
            EXPECT_EQ("", log.Text());
    }
}

namespace
{
    // Counts the script collisions made, then makes them as the 2D physics does.
    CollisionToScriptingFunction* s_RealCollision2DConverter = nullptr;
    int s_Collision2DConversions = 0;
    ScriptingObjectPtr CountCollision2DConversion(void* collision)
    {
        ++s_Collision2DConversions;
        return s_RealCollision2DConverter(collision);
    }

    // Two boxes on rigid bodies without gravity, "Left" and "Right", sliding
    // past each other along their touching faces.
    class Collision2DScriptTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            MonoBehaviourTest::SetUp();
            InitializeModule_Physics2D();
            CleanupPhysicsManager2D();
            InitializePhysicsManager2D();
            s_RealCollision2DConverter = GetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter);
            ASSERT_NE(nullptr, s_RealCollision2DConverter) << "the 2D physics installs the conversion";
            SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, &CountCollision2DConversion);
            s_Collision2DConversions = 0;
            ReceivedCollisions2D().clear();
        }
        void TearDown() override
        {
            SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, s_RealCollision2DConverter);
            ReceivedCollisions2D().clear();
            MonoBehaviourTest::TearDown();
        }

        GameObject& Box(const char* name, float x, float velocityY)
        {
            GameObject& gameObject = MakeGameObject(name);
            gameObject.GetComponentTransform().SetPosition(Vector3f(x, 0.0F, 0.0F));
            std::string error;
            EXPECT_NE(nullptr, AddComponent(gameObject, BoxCollider2D::GetClassIDStatic(), nullptr, &error)) << error;
            Rigidbody2D* body = static_cast<Rigidbody2D*>(AddComponent(gameObject, Rigidbody2D::GetClassIDStatic(), nullptr, &error));
            EXPECT_NE(nullptr, body) << error;
            body->SetGravityScale(0.0F);
            body->SetVelocity(Vector2f(0.0F, velocityY));
            return gameObject;
        }
        static void Step() { GetPhysicsManager2D()->FixedUpdate(); }
    };
}

TEST_F(Collision2DScriptTest, EachSide_ReceivesTheOtherSide_AndTheNormalAndVelocityTowardsItself)
{
    GameObject& left = Box("Left", -0.45F, 1.0F);
    GameObject& right = Box("Right", 0.45F, -2.0F);
    AddScript(left, Class("CollisionProbe2D"));
    AddScript(right, Class("CollisionProbe2D"));
    Step();
    ASSERT_EQ(2u, ReceivedCollisions2D().size());
    EXPECT_EQ(2, s_Collision2DConversions) << "one script object per receiving script method";
    for (const ReceivedCollision2D& received : ReceivedCollisions2D())
    {
        SCOPED_TRACE(received.receiver);
        const bool isLeft = received.receiver == "Left";
        EXPECT_EQ(isLeft ? "Right" : "Left", received.rigidbody);
        EXPECT_EQ(isLeft ? "Right" : "Left", received.collider);
        EXPECT_TRUE(received.enabled);
        ASSERT_EQ(2u, received.contacts.size());
        for (const ZuvevEngine::ContactPoint2D& contact : received.contacts)
        {
            // From the other box towards this one; the incoming collider first, then the receiver's own.
            EXPECT_NEAR(isLeft ? -1.0F : 1.0F, contact.m_Normal.x, 1e-4F);
            EXPECT_NEAR(0.0F, contact.get_point().x, 0.06F);
            EXPECT_EQ(isLeft ? "Right" : "Left", OwnerNameOf(contact.m_Collider.Get()));
            EXPECT_EQ(received.receiver, OwnerNameOf(contact.m_OtherCollider.Get()));
        }
        // Its own point velocity minus the other's: Left moves up past Right.
        EXPECT_GT(isLeft ? received.relativeVelocity.y : -received.relativeVelocity.y, 1.0F);
    }
    EXPECT_NEAR(ReceivedCollisions2D()[0].relativeVelocity.y, -ReceivedCollisions2D()[1].relativeVelocity.y, 1e-5F);
}

TEST_F(Collision2DScriptTest, AMistypedHandler_IsRefusedWhenCached_AndNoScriptMeansNoScriptObject)
{
    LogCapture log;
    GameObject& left = Box("Left", -0.45F, 0.0F);
    Box("Right", 0.45F, 0.0F);
    AddScript(left, Class("MistypedCollisionProbe2D"));
    EXPECT_TRUE(log.Contains("Script error: OnCollisionEnter2D\nThis message parameter has to be of type: \nThe message will be ignored."));
    Step();
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_EQ(0, s_Collision2DConversions) << "no script receives the message";
}

TEST_F(Collision2DScriptTest, TheScriptClasses_AreTheEngineAssemblys)
{
    const Physics2DScriptingClasses& classes = GetPhysics2DScriptingClasses();
    EXPECT_EQ(scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "Collision2D"), classes.collision2D);
    EXPECT_EQ(scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "ContactPoint2D"), classes.contactPoint2D);
    EXPECT_EQ(scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "RaycastHit2D"), classes.raycastHit2D);
    EXPECT_NE(nullptr, classes.collision2D);
    EXPECT_NE(nullptr, classes.contactPoint2D);
}
