#include "EngineScriptingAPI/Objects/Object.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine;
using ScriptObject = ZuvevEngine::Object;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptObjects;

using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

// Game script classes of these tests (assembly "Assembly-ObjectTests.dll").
namespace ObjectTestScripts
{
    // What the scripts below did, in call order.
    std::vector<std::string>& Trace()
    {
        static std::vector<std::string> trace;
        return trace;
    }

    class Ticker : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Ticker, ZuvevEngine::MonoBehaviour)
    public:
        void Update() { Trace().push_back("Update"); }
        void Ping() { Trace().push_back("Ping"); }
    };
    // Declares no message method: it must not inherit any from the engine classes.
    class Quiet : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Quiet, ZuvevEngine::MonoBehaviour)
    };
    class Settings : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Settings, ZuvevEngine::ScriptableObject)
    };
}

VU2RID_DESCRIBE(ObjectTestScripts::Ticker)
{
    VU2RID_METHOD(Update);
    VU2RID_METHOD(Ping);
}
VU2RID_DESCRIBE(ObjectTestScripts::Quiet) {}
VU2RID_DESCRIBE(ObjectTestScripts::Settings) {}

namespace
{
    using ObjectTestScripts::Quiet;
    using ObjectTestScripts::Ticker;
    using ObjectTestScripts::Trace;

    const char kTestAssembly[] = "Assembly-ObjectTests.dll";
    void RegisterObjectTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kTestAssembly);
        Vu2Rid::RegisterClass<Ticker>(image, "", "Ticker");
        Vu2Rid::RegisterClass<Quiet>(image, "", "Quiet");
        Vu2Rid::RegisterClass<ObjectTestScripts::Settings>(image, "Game", "Settings");
    }

    // Script components over the engine assembly, with frames: the object
    // life cycle, a MonoManager over the engine assembly and the test
    // scripts, and the time and delayed-call managers on a manual clock.
    class ScriptFrames : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            // Once the engine assembly is in: the scripts' bases live there.
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(RegisterObjectTestImage), true);
            (void)s_Registered;
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, kTestAssembly});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            // The step a reset leaves due: frames then take one step per 0.02 s.
            while (GetTimeManager().StepFixedTime())
            {
            }
            Trace().clear();
        }
        void TearDown() override
        {
            GetDelayedCallManager().ClearAll();
            Trace().clear();
            OverTheEngine::TearDown();
        }

        void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
                RunScriptFrame(*m_Clock, 0.02);
        }

        // A new game object with a script component of class T, added by script code.
        template<class T>
        T* AddedScript(GameObject*& host)
        {
            host = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Host"));
            T* script = host->AddComponent<T>();
            EXPECT_TRUE(static_cast<bool>(ObjectRef(script)));
            return script;
        }

        ScopedManualTimeSource m_Clock;
    };

    std::vector<std::string> Times(size_t count, const char* entry) { return std::vector<std::string>(count, entry); }

    // A wrapper as the engine leaves it: connected (alive) or destroyed.
    GameObject* Wrapper(int32_t instanceID, bool alive)
    {
        GameObject* wrapper = static_cast<GameObject*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<GameObject>()));
        wrapper->m_InstanceID = instanceID;
        wrapper->m_CachedPtr = alive ? reinterpret_cast<void*>(uintptr_t{0x1000}) : nullptr;
        return wrapper;
    }
}

TEST_F(ScriptSide, EqualityRule_ADestroyedObjectEqualsNull_AndWrappersWithOneIDAreEqual)
{
    GameObject* destroyed = Wrapper(42, false);
    ObjectRef<GameObject> ref = destroyed;
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(ref != nullptr);
    EXPECT_FALSE(static_cast<bool>(ref));
    EXPECT_TRUE(destroyed->Equals(nullptr));
    EXPECT_TRUE(destroyed->Equals(Vu2Rid::NewString("text")));
    EXPECT_EQ(42, destroyed->GetInstanceID());
    EXPECT_EQ(42, destroyed->GetHashCode());

    GameObject* first = Wrapper(7, true);
    GameObject* second = Wrapper(7, true);
    EXPECT_TRUE(ObjectRef(first) == ObjectRef(second));
    EXPECT_FALSE(ObjectRef(first) == nullptr);
    EXPECT_TRUE(static_cast<bool>(ObjectRef(first)));
    EXPECT_FALSE(ObjectRef(first) == ObjectRef(Wrapper(8, true)));
    EXPECT_TRUE(ObjectRef<ScriptObject>() == ObjectRef<GameObject>());
    EXPECT_FALSE(static_cast<bool>(ObjectRef<ScriptObject>()));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { ObjectRef<GameObject>()->GetInstanceID(); }).substr(0, 22));
}

TEST_F(ScriptSide, ObjectRefField_RegistersAsAReferenceToItsClass)
{
    EXPECT_EQ(Vu2Rid::TypeOf<GameObject*>(), Vu2Rid::TypeOf<ObjectRef<GameObject>>());
    static_assert(Vu2Rid::IsReferenceHandle<ObjectRef<GameObject>>::value);
}

TEST_F(ScriptObjects, NewGameObject_GetsATransformAndTheDefaultName_AndAGenericMissIsNullWithoutAllocating)
{
    GameObject* made = Vu2Rid::New<GameObject>();
    ASSERT_TRUE(static_cast<bool>(ObjectRef(made)));
    EXPECT_EQ("New Game Object", U8(made->get_name()));
    EXPECT_TRUE(ObjectRef(made->get_transform()) != nullptr);
    EXPECT_TRUE(ObjectRef(made->GetComponent<ZuvevEngine::Transform>()) == ObjectRef(made->get_transform()));
    EXPECT_TRUE(made->GetComponent<ZuvevEngine::MonoBehaviour>() == nullptr);

    // The engine writes into a slot on the caller's stack: a miss (and a hit)
    // allocates nothing once the type object exists.
    ZuvevEngine::Transform* transform = made->get_transform();
    const uint64_t before = vu2rid_gc_allocation_count();
    EXPECT_TRUE(made->GetComponent<ZuvevEngine::MonoBehaviour>() == nullptr);
    EXPECT_TRUE(transform->GetComponent<ZuvevEngine::MonoBehaviour>() == nullptr);
    EXPECT_TRUE(ObjectRef(transform->GetComponent<ZuvevEngine::Transform>()) == ObjectRef(transform));
    EXPECT_EQ(before, vu2rid_gc_allocation_count());

    ScriptObject::DestroyImmediate(made);
    EXPECT_TRUE(ObjectRef(made) == nullptr);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { made->get_name(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { transform->GetComponent<ZuvevEngine::Transform>(); }).substr(0, 22));
}

TEST_F(ScriptObjects, Instantiate_OfNullRaisesArgumentException_AndAClonesNameEndsInClone)
{
    EXPECT_EQ("ArgumentException: The Object you want to instantiate is null.", MessageRaisedBy([] { ScriptObject::Instantiate(nullptr); }));
    GameObject* source = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Hero"));
    GameObject* clone = ScriptObject::Instantiate(source);
    EXPECT_EQ("Hero(Clone)", U8(clone->get_name()));
    EXPECT_FALSE(ObjectRef(clone) == ObjectRef(source));
    ScriptObject::DestroyImmediate(clone);
    ScriptObject::DestroyImmediate(source);
}

TEST_F(ScriptObjects, DestroyAndDontDestroyOnLoad_OfNull_DoNothing)
{
    EXPECT_EQ("nothing", MessageRaisedBy([] { ScriptObject::Destroy(nullptr); }));
    EXPECT_EQ("nothing", MessageRaisedBy([] { ScriptObject::DontDestroyOnLoad(nullptr); }));
}

TEST_F(ScriptObjects, FindObjectOfType_OfNothingIsNull_AndOfANonEngineTypeLogsThenRaises)
{
    EXPECT_TRUE(ScriptObject::FindObjectOfType<ZuvevEngine::MonoBehaviour>() == nullptr);
    LogCapture log;
    EXPECT_EQ("NullReferenceException",
              MessageRaisedBy([] { ScriptObject::FindObjectOfType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<System::Exception>())); }).substr(0, 22));
    EXPECT_TRUE(log.Contains("FindAllObjectsOfType: The type has to be derived from ZuvevEngine.Object. Type is Exception."));
}

TEST_F(ScriptObjects, GenericAddComponent_OfATypeThatCannotBeAdded_ReturnsNull)
{
    GameObject* made = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Host"));
    LogCapture log;
    // A game object is no component: the engine refuses (and logs) it.
    EXPECT_TRUE(made->AddComponent<GameObject>() == nullptr);
    EXPECT_EQ(1u, made->GetComponents(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Component>())).Length());
    ScriptObject::DestroyImmediate(made);
}

TEST_F(ScriptObjects, HideFlags_RoundTripThroughTheEngine_WhichKeepsTheLowSixBits)
{
    GameObject* made = Vu2Rid::New<GameObject>();
    EXPECT_EQ(HideFlags::None, made->get_hideFlags());
    made->set_hideFlags(HideFlags::HideAndDontSave);
    EXPECT_EQ(HideFlags::HideAndDontSave, made->get_hideFlags());
    made->set_hideFlags(static_cast<HideFlags>(64) | HideFlags::NotEditable);
    EXPECT_EQ(HideFlags::NotEditable, made->get_hideFlags());
    ScriptObject::DestroyImmediate(made);
}

TEST_F(ScriptObjects, ListSearchIntoALongerList_SetsItsCountAndNullsTheTail_InTheSameStorage)
{
    using ComponentList = System::Collections::Generic::List<Component*>;
    GameObject* made = Vu2Rid::New<GameObject>();
    ZuvevEngine::Transform* transform = made->get_transform();
    System::Type* componentType = Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Component>());
    // Through the component and through the game object's generic form.
    const std::function<void(ComponentList*)> searches[] = {
        [&](ComponentList* list) { transform->GetComponents(componentType, list); },
        [&](ComponentList* list) { made->GetComponents<Component>(list); },
    };
    for (const auto& search : searches)
    {
        ComponentList* list = ComponentList::New(4);
        for (int i = 0; i < 4; ++i)
            list->Add(transform);
        System::Array* storage = list->_items.array;
        const int32_t version = list->_version;
        search(list);
        EXPECT_EQ(1, list->get_Count());
        EXPECT_EQ(storage, list->_items.array);
        EXPECT_EQ(version + 1, list->_version);
        EXPECT_TRUE(ObjectRef(list->get_Item(0)) == ObjectRef(transform));
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(nullptr, list->_items[i]) << i;
    }
    ScriptObject::DestroyImmediate(made);
}

TEST_F(ScriptFrames, DestroyWithDelayZero_DisablesTheScriptAtOnce_AndItsUpdateNeverRunsAgain)
{
    GameObject* host = nullptr;
    Ticker* ticker = AddedScript<Ticker>(host);
    RunFrames(1);
    EXPECT_EQ(Times(1, "Update"), Trace());
    ScriptObject::Destroy(ticker);
    EXPECT_FALSE(ticker->get_enabled());
    EXPECT_TRUE(static_cast<bool>(ObjectRef(ticker))) << "the destruction is queued";
    RunFrames(3);
    EXPECT_EQ(Times(1, "Update"), Trace());
    EXPECT_TRUE(ObjectRef(ticker) == nullptr);
    EXPECT_TRUE(static_cast<bool>(ObjectRef(host)));
    ScriptObject::DestroyImmediate(host);
}

TEST_F(ScriptFrames, InvokeRepeating_WithRateZeroCallsOnce_AndATinyOrNegativeRateRaisesZuvevException)
{
    GameObject* host = nullptr;
    Ticker* ticker = AddedScript<Ticker>(host);
    ticker->InvokeRepeating(Vu2Rid::NewString("Ping"), 0.0F, 0.0F);
    RunFrames(5);
    EXPECT_EQ(1, std::count(Trace().begin(), Trace().end(), "Ping"));
    EXPECT_FALSE(ticker->IsInvoking());
    for (float rate : {0.000001F, -1.0F})
    {
        EXPECT_EQ("ZuvevException: Invoke repeat rate has to be larger than 0.00001F)",
                  MessageRaisedBy([&] { ticker->InvokeRepeating(Vu2Rid::NewString("Ping"), 0.0F, rate); }))
            << rate;
        EXPECT_FALSE(ticker->IsInvoking()) << rate;
    }
    ScriptObject::DestroyImmediate(host);
}

TEST_F(ScriptFrames, APendingInvoke_StillRunsAfterTheBehaviourIsDisabled_AndCancelInvokeStopsIt)
{
    GameObject* host = nullptr;
    Ticker* ticker = AddedScript<Ticker>(host);
    ticker->Invoke(Vu2Rid::NewString("Ping"), 0.05F);
    ticker->set_enabled(false);
    RunFrames(5);
    EXPECT_EQ(Times(1, "Ping"), Trace()) << "no Update while disabled, the invoke all the same";

    Trace().clear();
    ticker->Invoke(Vu2Rid::NewString("Ping"), 0.05F);
    ticker->CancelInvoke(Vu2Rid::NewString("Ping"));
    RunFrames(5);
    EXPECT_TRUE(Trace().empty());
    ScriptObject::DestroyImmediate(host);
}

TEST_F(ScriptFrames, AScriptClassWithoutMessageMethods_GetsNoneFromItsBases)
{
    GameObject* host = nullptr;
    Quiet* quiet = AddedScript<Quiet>(host);
    MonoScriptCache* cache = static_cast<::MonoBehaviour*>(quiet->m_CachedPtr)->GetScriptCache();
    ASSERT_NE(nullptr, cache);
    ASSERT_FALSE(cache->methods.empty());
    EXPECT_EQ(ScriptingMethodVu2Rid::Null, cache->methods[kUpdate]);
    for (size_t slot = 0; slot < cache->methods.size(); ++slot)
        EXPECT_EQ(ScriptingMethodVu2Rid::Null, cache->methods[slot]) << "slot " << slot;

    GameObject* other = nullptr;
    Ticker* ticker = AddedScript<Ticker>(other);
    EXPECT_NE(ScriptingMethodVu2Rid::Null, static_cast<::MonoBehaviour*>(ticker->m_CachedPtr)->GetMethod(kUpdate));
    ScriptObject::DestroyImmediate(other);
    ScriptObject::DestroyImmediate(host);
}

namespace
{
    // root, its active child and the child's inactive child, each with its
    // transform only; destroyed with the root.
    struct Hierarchy
    {
        GameObject* root;
        GameObject* child;
        GameObject* hidden;

        Hierarchy()
            : root(Vu2Rid::New<GameObject>(Vu2Rid::NewString("Root"))), child(Vu2Rid::New<GameObject>(Vu2Rid::NewString("Child"))),
              hidden(Vu2Rid::New<GameObject>(Vu2Rid::NewString("Hidden")))
        {
            Parent(child, root);
            Parent(hidden, child);
            hidden->SetActive(false);
        }
        ~Hierarchy() { ScriptObject::DestroyImmediate(root); }

        static void Parent(GameObject* gameObject, GameObject* parent)
        {
            static_cast<::Transform*>(gameObject->get_transform()->m_CachedPtr)->SetParent(static_cast<::Transform*>(parent->get_transform()->m_CachedPtr));
        }
    };

    // The names of the game objects of the components, in order.
    template<class T>
    std::vector<std::string> Owners(Vu2Rid::ArrayOf<T*> components)
    {
        std::vector<std::string> names;
        for (uintptr_t i = 0; i < components.Length(); ++i)
            names.push_back(U8(components[i]->get_gameObject()->get_name()));
        return names;
    }
    template<class T>
    std::vector<std::string> Owners(System::Collections::Generic::List<T*>* components)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < components->get_Count(); ++i)
            names.push_back(U8(components->get_Item(i)->get_gameObject()->get_name()));
        return names;
    }
    typedef std::vector<std::string> Names;
}

TEST_F(ScriptObjects, GenericSearches_FollowTheirFlags_AndGiveArraysOfTheSearchedType)
{
    using ZuvevEngine::Transform;
    using TransformList = System::Collections::Generic::List<Transform*>;
    static const bool s_ListRegistered =
        (Vu2Rid::RegisterGenericInstance<TransformList>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<Transform>()}), true);
    (void)s_ListRegistered;
    Hierarchy h;
    Transform* root = h.root->get_transform();
    Transform* child = h.child->get_transform();

    EXPECT_EQ(Names({"Root", "Child"}), Owners(root->GetComponentsInChildren<Transform>()));
    EXPECT_EQ(Names({"Root", "Child", "Hidden"}), Owners(root->GetComponentsInChildren<Transform>(true)));
    EXPECT_EQ(Names({"Root", "Child"}), Owners(h.root->GetComponentsInChildren<Transform>()));
    EXPECT_EQ(Names({"Child", "Root"}), Owners(child->GetComponentsInParent<Transform>()));
    EXPECT_EQ(Names({"Hidden", "Child", "Root"}), Owners(h.hidden->get_transform()->GetComponentsInParent<Transform>(true)));
    EXPECT_EQ(Names({"Child"}), Owners(child->GetComponents<Transform>()));
    EXPECT_EQ(Vu2Rid::ClassOf<Transform>(),
              vu2rid_type_get_class_or_element_class(vu2rid_class_get_type(vu2rid_object_get_class(child->GetComponents<Transform>().array))))
        << "an array of the searched type";
    EXPECT_TRUE(ObjectRef(root->GetComponentInChildren<Transform>()) == ObjectRef(root));
    EXPECT_TRUE(ObjectRef(h.root->GetComponentInChildren<Transform>(true)) == ObjectRef(root));
    EXPECT_TRUE(ObjectRef(child->GetComponentInParent<Transform>()) == ObjectRef(child));
    EXPECT_TRUE(child->GetComponentInChildren<ZuvevEngine::MonoBehaviour>() == nullptr);

    TransformList* list = TransformList::New();
    root->GetComponentsInChildren<Transform>(true, list);
    EXPECT_EQ(Names({"Root", "Child", "Hidden"}), Owners(list));
    child->GetComponentsInChildren<Transform>(list);
    EXPECT_EQ(Names({"Child"}), Owners(list));
    child->GetComponentsInParent<Transform>(false, list);
    EXPECT_EQ(Names({"Child", "Root"}), Owners(list));
    root->GetComponents<Transform>(list);
    EXPECT_EQ(Names({"Root"}), Owners(list));
}

TEST_F(ScriptObjects, GenericFindObjectsOfType_ConvertsTheEnginesArray_AndAWrongElementRaisesInvalidCast)
{
    GameObject* made = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Found"));
    Vu2Rid::ArrayOf<GameObject*> found = ScriptObject::FindObjectsOfType<GameObject>();
    ASSERT_EQ(1u, found.Length());
    EXPECT_TRUE(ObjectRef(found[0]) == ObjectRef(made));
    EXPECT_EQ(Vu2Rid::ClassOf<GameObject>(), vu2rid_type_get_class_or_element_class(vu2rid_class_get_type(vu2rid_object_get_class(found.array))));

    EXPECT_FALSE(static_cast<bool>(Detail::ConvertObjects<GameObject>({})));
    Vu2Rid::ArrayOf<ScriptObject*> mixed = Vu2Rid::ArrayOf<ScriptObject*>::New(2);
    mixed[0] = made;
    mixed[1] = made->get_transform();
    EXPECT_EQ("InvalidCastException", MessageRaisedBy([&] { Detail::ConvertObjects<GameObject>(mixed); }).substr(0, 20));
    ScriptObject::DestroyImmediate(made);
}

TEST_F(ScriptObjects, CheckNullArgument_RaisesArgumentExceptionWithTheMessage_ForNullOnly)
{
    EXPECT_EQ("ArgumentException: missing", MessageRaisedBy([] { ScriptObject::CheckNullArgument(nullptr, Vu2Rid::NewString("missing")); }));
    EXPECT_EQ("nothing", MessageRaisedBy([] { ScriptObject::CheckNullArgument(Vu2Rid::NewString("x"), Vu2Rid::NewString("missing")); }));
}

// The engine writes a pointer just before an address it is given: only the
// generic lookup hands it one (of a slot on its own stack). No member a
// script can call takes an address.
TEST_F(ScriptSide, NoObjectModelMember_TakesAnAddress)
{
    Vu2RidType* address = Vu2Rid::TypeOf<void*>();
    for (Vu2RidClass* klass : {Vu2Rid::ClassOf<ScriptObject>(), Vu2Rid::ClassOf<Component>(), Vu2Rid::ClassOf<ZuvevEngine::Behaviour>(),
                               Vu2Rid::ClassOf<ZuvevEngine::MonoBehaviour>(), Vu2Rid::ClassOf<GameObject>(), Vu2Rid::ClassOf<ScriptableObject>()})
    {
        void* iter = nullptr;
        size_t methods = 0;
        while (Vu2RidMethod* method = vu2rid_class_get_methods(klass, &iter))
        {
            ++methods;
            EXPECT_STRNE("GetComponentFastPath", vu2rid_method_get_name(method)) << vu2rid_class_get_name(klass);
            for (uint32_t i = 0; i < vu2rid_method_get_param_count(method); ++i)
                EXPECT_NE(address, vu2rid_method_get_param(method, i)) << vu2rid_class_get_name(klass) << "." << vu2rid_method_get_name(method);
        }
        EXPECT_LT(0u, methods) << vu2rid_class_get_name(klass);
    }
}

TEST_F(ScriptFrames, ScriptableObject_FromCreateInstanceIsConnectedQuietly_AndNewWarnsButConnectsAnyway)
{
    using ObjectTestScripts::Settings;
    LogCapture log;
    Settings* made = ScriptableObject::CreateInstance<Settings>();
    ASSERT_TRUE(static_cast<bool>(ObjectRef(made)));
    EXPECT_FALSE(log.Contains("must be instantiated"));

    Settings* newed = Vu2Rid::New<Settings>();
    EXPECT_TRUE(log.Contains("Game.Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings."));
    EXPECT_TRUE(static_cast<bool>(ObjectRef(newed)));
    EXPECT_FALSE(ObjectRef(newed) == ObjectRef(made));
    ScriptObject::DestroyImmediate(newed);
    ScriptObject::DestroyImmediate(made);
}
