#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/Thread.h"


using Zuvev::Component;
using Zuvev::GameObject;

// Script classes whose component rules the adding functions follow, over
// the engine assembly's physics wrappers, and one engine type named with its
// namespace in another case.
namespace LifecycleRules
{
    using ZuvevEngine::Collider2D;
    using ZuvevEngine::DisallowMultipleComponent;
    using ZuvevEngine::RequireComponent;
    using ZuvevEngine::Rigidbody2D;

#define LIFECYCLE_TEST_CLASS(Name, Base) \
    class Name : public Base             \
    {                                    \
        VU2RID_CLASS(Name, Base)         \
    };
    LIFECYCLE_TEST_CLASS(Rigidbody, ZuvevEngine::Component)
    LIFECYCLE_TEST_CLASS(Roller, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Bouncer, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Confused, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Pusher, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Controller, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(CarController, Controller)
    LIFECYCLE_TEST_CLASS(TruckController, Controller)
    LIFECYCLE_TEST_CLASS(Fresh, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Pool, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Inspector, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Settings, ZuvevEngine::ScriptableObject)
    LIFECYCLE_TEST_CLASS(Vehicle, ZuvevEngine::MonoBehaviour)
    LIFECYCLE_TEST_CLASS(Truck, Vehicle)
#undef LIFECYCLE_TEST_CLASS

    class Shape : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Shape, ZuvevEngine::MonoBehaviour)
    public:
        virtual void Draw() = 0;
    };
}

VU2RID_DESCRIBE(LifecycleRules::Rigidbody) {}
VU2RID_DESCRIBE(LifecycleRules::Roller) { c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody>); }
VU2RID_DESCRIBE(LifecycleRules::Bouncer) { c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Collider2D>); }
VU2RID_DESCRIBE(LifecycleRules::Confused)
{
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody2D>);
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody>);
}
VU2RID_DESCRIBE(LifecycleRules::Pusher) { c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody2D>); }
VU2RID_DESCRIBE(LifecycleRules::Controller) { c.Attribute<DisallowMultipleComponent>(); }
VU2RID_DESCRIBE(LifecycleRules::CarController) {}
VU2RID_DESCRIBE(LifecycleRules::TruckController) {}
VU2RID_DESCRIBE(LifecycleRules::Fresh) {}
VU2RID_DESCRIBE(LifecycleRules::Pool) {}
VU2RID_DESCRIBE(LifecycleRules::Inspector) {}
VU2RID_DESCRIBE(LifecycleRules::Settings) {}
VU2RID_DESCRIBE(LifecycleRules::Vehicle) {}
VU2RID_DESCRIBE(LifecycleRules::Truck) {}
VU2RID_DESCRIBE(LifecycleRules::Shape) {}

namespace
{
    void RegisterLifecycleRulesImage()
    {
        using namespace LifecycleRules;
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-LifecycleRules.dll");
        // The namespace of an engine type is compared without case.
        Vu2Rid::RegisterClass<LifecycleRules::Rigidbody>(image, "zuvevengine", "Rigidbody");
        Vu2Rid::RegisterClass<Roller>(image, "", "Roller");
        Vu2Rid::RegisterClass<Bouncer>(image, "", "Bouncer");
        Vu2Rid::RegisterClass<Confused>(image, "", "Confused");
        Vu2Rid::RegisterClass<Pusher>(image, "", "Pusher");
        Vu2Rid::RegisterClass<Controller>(image, "", "Controller");
        Vu2Rid::RegisterClass<CarController>(image, "", "CarController");
        Vu2Rid::RegisterClass<TruckController>(image, "", "TruckController");
        Vu2Rid::RegisterClass<Shape>(image, "", "Shape");
        Vu2Rid::RegisterClass<Fresh>(image, "", "Fresh");
        Vu2Rid::RegisterClass<Pool>(image, "", "Pool");
        Vu2Rid::RegisterClass<Inspector>(image, "", "Inspector");
        Vu2Rid::RegisterClass<Settings>(image, "", "Settings");
        Vu2Rid::RegisterClass<Vehicle>(image, "", "Vehicle");
        Vu2Rid::RegisterClass<Truck>(image, "", "Truck");
    }

    ScriptingClassPtr GameObjectLifecycleClass(const char* name) { return scripting_class_from_fullname("", "", name); }

    // A behaviour that runs something when it is told to deactivate (its OnDisable).
    class DisableProbe : public Camera
    {
    public:
        DisableProbe() : Camera(kMemBaseObject, kCreateObjectDefault) {}
        void Deactivate(Zuvev::DeactivateOperation operation) override
        {
            if (onDisable)
                onDisable();
            Camera::Deactivate(operation);
        }
        std::function<void()> onDisable;
    };

    // A script component that runs something in its destruction callback.
    class DestroyProbe : public MonoBehaviour
    {
    public:
        DestroyProbe() : MonoBehaviour(kMemBaseObject, kCreateObjectDefault) {}
        void WillDestroyComponent() override
        {
            const bool again = IsDestroying();
            MonoBehaviour::WillDestroyComponent();
            if (!again && onDestroy)
                onDestroy();
        }
        std::function<void()> onDestroy;
    };

    template<typename T>
    T& Attach(GameObject& gameObject, T* component)
    {
        Object::AllocateAndAssignInstanceID(component);
        gameObject.AddComponentInternal(component);
        return *component;
    }

    std::vector<std::string> ComponentClassNames(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            names.push_back(Object::ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)));
        return names;
    }

    class LifecycleTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, which static initialisation queued.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterLifecycleRulesImage), true);
            (void)s_Queued;
            MonoManagerTest::SetUp();
            EnsureObjectLifecycleInitialized();
            MakeMonoManager({ "ZuvevEngine.dll", "Assembly-LifecycleRules.dll" });
        }
        void TearDown() override
        {
            for (int id : m_ToDestroy)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            for (MonoScript* script : m_Scripts)
                DestroySingleObject(script);
            MonoManagerTest::TearDown();
        }

        GameObject& Make(const char* name)
        {
            GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
            m_ToDestroy.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        // The script asset of a class of the test assembly; a kind other
        // than 0 replaces what its cache found, for states a class alone
        // does not show.
        MonoScript& MakeScript(const char* className, const char* name, int kind = 0, bool editor = false)
        {
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(115, 0, kMemBaseObject, kCreateObjectDefault));
            script->Reset();
            script->InitializeAndRegisterScript(std::string(), className, "", "Assembly-LifecycleRules.dll", editor);
            script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            script->SetName(name);
            if (kind != 0)
                script->GetScriptCache()->scriptType = kind;
            m_Scripts.push_back(script);
            return *script;
        }

        std::vector<int> m_ToDestroy;
        std::vector<MonoScript*> m_Scripts;
    };

    typedef std::vector<std::string> Names;
}

TEST_F(LifecycleTest, AddComponent_AddsRequiredComponentsFirstAndReturnsTheRequestedOne)
{
    GameObject& car = Make("Car");
    std::string error;
    Component* joint = AddComponent(car, HingeJoint2D::GetClassIDStatic(), nullptr, &error);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(HingeJoint2D::GetClassIDStatic(), joint->GetClassID());
    EXPECT_EQ(Names({ "Transform", "Rigidbody2D", "HingeJoint2D" }), ComponentClassNames(car));
    EXPECT_EQ("", error);

    // Several 2D colliders may share a game object; a second body may not.
    EXPECT_NE(nullptr, AddComponent(car, "BoxCollider2D", nullptr));
    EXPECT_NE(nullptr, AddComponent(car, "ZuvevEngine.BoxCollider2D", nullptr));
    EXPECT_EQ(nullptr, AddComponent(car, Rigidbody2D::GetClassIDStatic(), nullptr, nullptr));

    // A script's engine requirement is added before the script.
    GameObject& ball = Make("Ball");
    Component* roller = AddComponent(ball, 114, GameObjectLifecycleClass("Roller"), nullptr);
    ASSERT_NE(nullptr, roller);
    EXPECT_EQ(Names({ "Transform", "Rigidbody", "MonoBehaviour" }), ComponentClassNames(ball));
    EXPECT_EQ(GameObjectLifecycleClass("Roller"), static_cast<MonoBehaviour*>(roller)->GetClass());
}

TEST_F(LifecycleTest, AddComponent_RefusalsWriteTheirTextAndAddNothing)
{
    MakeScript("Shape", "ShapeScript");
    MakeScript("Fresh", "FreshScript", kScriptTypeNotInitialized);
    MakeScript("Pool", "PoolScript", kScriptTypeClassIsGeneric);
    MakeScript("Settings", "SettingsScript");
    MakeScript("Inspector", "InspectorScript", kScriptTypeNothingDerived, true);
    ScriptingClassPtr needsCollider = GameObjectLifecycleClass("Bouncer");
    ScriptingClassPtr needsBothBodies = GameObjectLifecycleClass("Confused");
    ScriptingClassPtr singleBase = GameObjectLifecycleClass("Controller");
    ScriptingClassPtr singleDerived = GameObjectLifecycleClass("CarController");
    ScriptingClassPtr singleOther = GameObjectLifecycleClass("TruckController");
    ScriptingClassPtr abstractScript = GameObjectLifecycleClass("Shape");
    ScriptingClassPtr compilingScript = GameObjectLifecycleClass("Fresh");
    ScriptingClassPtr genericScript = GameObjectLifecycleClass("Pool");
    ScriptingClassPtr plainClass = GameObjectLifecycleClass("Settings");
    ScriptingClassPtr editorScript = GameObjectLifecycleClass("Inspector");

    const struct Case
    {
        const char* setup;  // a component to add first, by name, or ""
        ScriptingClassPtr existingScript;
        const char* className;
        ScriptingClassPtr scriptClass;
        const char* expected;
        bool generatedPrefab = false;  // the game object is persistent and not saved
    } cases[] = {
        { "Rigidbody", nullptr, "Rigidbody2D", nullptr,
          "Can't add component 'Rigidbody2D' to Car because it conflicts with the existing 'Rigidbody' derived component!" },
        { "", nullptr, "ZuvevEngine.Transform", nullptr,
          "Can't add component 'Transform' to Car because such a component is already added to the game object!" },
        { "RectTransform", nullptr, "Transform", nullptr,
          "Can't add component 'Transform' to Car because such a component is already added to the game object!" },
        { "Rigidbody2D", nullptr, "Rigidbody2D", nullptr,
          "Can't add component 'Rigidbody2D' to Car because such a component is already added to the game object!" },
        { "CircleCollider2D", nullptr, "Rigidbody", nullptr,
          "Can't add component 'Rigidbody' to Car because it conflicts with the existing 'CircleCollider2D' derived component!" },
        { "", nullptr, "Collider2D", nullptr,
          "Cannot add component of type 'Collider2D' because it is abstract. Add component of type that is derived from 'Collider2D' instead." },
        { "", nullptr, nullptr, needsCollider,
          "Adding component failed. Add required component of type 'CircleCollider2D' or 'PolygonCollider2D' or 'BoxCollider2D' or 'EdgeCollider2D' to the game object 'Car' first." },
        { "", nullptr, nullptr, needsBothBodies,
          "Can't add component 'Rigidbody' to Car because it conflicts with the 'Rigidbody2D' derived component!" },
        { "", nullptr, "Material", nullptr, "Can't add component because 'Material' is not derived from Component." },
        { "", nullptr, "Wheel", nullptr, "Can't add component because class 'Wheel' doesn't exist!" },
        { "", singleDerived, nullptr, singleDerived,
          "Can't add 'CarController' to Car because a 'CarController' is already added to the game object!\nA GameObject can only contain one 'Controller' component." },
        { "", singleBase, nullptr, singleOther,
          "Can't add 'TruckController' to Car because a 'Controller' is already added to the game object!" },
        { "", nullptr, nullptr, abstractScript, "Can't add script behaviour ShapeScript. The script class can't be abstract!" },
        { "", nullptr, nullptr, compilingScript,
          "Script FreshScript has not finished compilation yet. Please wait until compilation of the script has finished and try again." },
        { "", nullptr, nullptr, genericScript, "Can't add script behaviour PoolScript. Generic MonoBehaviours are not supported!" },
        { "", nullptr, nullptr, plainClass, "Can't add script behaviour SettingsScript. The script needs to derive from MonoBehaviour!" },
        { "", nullptr, nullptr, editorScript,
          "Can't add script behaviour InspectorScript because it is an editor script. To attach a script it needs to be outside the 'Editor' folder." },
        { "", nullptr, "Rigidbody2D", nullptr,
          "Can't add component 'Rigidbody2D' to Car because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
          true },
    };
    for (const Case& c : cases)
    {
        GameObject& car = Make("Car");
        if (*c.setup != '\0')
        {
            ASSERT_NE(nullptr, AddComponent(car, c.setup, nullptr)) << c.setup;
        }
        if (c.existingScript != nullptr)
        {
            ASSERT_NE(nullptr, AddComponent(car, 114, c.existingScript, nullptr));
        }
        const int hideFlags = car.GetHideFlags();
        if (c.generatedPrefab)
        {
            car.SetIsPersistent(true);
            car.SetHideFlags(hideFlags | 8);  // "don't save"
        }
        const Names before = ComponentClassNames(car);
        const int objectsBefore = (int)Object::ms_IDToPointer->size();

        std::string error = "stale";
        LogCapture log;
        Component* added = c.className != nullptr ? AddComponent(car, c.className, &error) : AddComponent(car, 114, c.scriptClass, &error);
        EXPECT_EQ(nullptr, added) << c.expected;
        EXPECT_EQ(c.expected, error);
        EXPECT_EQ(before, ComponentClassNames(car)) << c.expected;
        EXPECT_EQ(objectsBefore, (int)Object::ms_IDToPointer->size()) << c.expected;
        EXPECT_TRUE(log.Entries().empty()) << "adding logs nothing itself";
        Component* silent = c.className != nullptr ? AddComponent(car, c.className, nullptr) : AddComponent(car, 114, c.scriptClass, nullptr);
        EXPECT_EQ(nullptr, silent) << "no error text: only the result";
        car.SetIsPersistent(false);
        car.SetHideFlags(hideFlags);
    }
}

TEST_F(LifecycleTest, AddComponent_NullClassName_IsRefusedAndLogged)
{
    GameObject& car = Make("Car");
    const int objectsBefore = (int)Object::ms_IDToPointer->size();
    std::string error;
    LogCapture log;
    EXPECT_EQ(nullptr, AddComponent(car, (const char*)nullptr, &error));
    EXPECT_EQ("Can't add component because the class name is null.", error);
    EXPECT_EQ(Names{ "Can't add component because the class name is null." }, LoggedMessages(log));
    EXPECT_EQ(Names{ "Transform" }, ComponentClassNames(car));
    EXPECT_EQ(objectsBefore, (int)Object::ms_IDToPointer->size());
}

TEST_F(LifecycleTest, AddComponent_ToAGameObjectBeingDestroyed_IsRefused)
{
    GameObject& car = Make("Car");
    car.WillDestroyGameObject();
    std::string error;
    EXPECT_EQ(nullptr, AddComponent(car, "Rigidbody2D", &error));
    EXPECT_EQ("Can't add component to object that is being destroyed.", error);
    DestroyGameObjectHierarchy(car);
}

TEST_F(LifecycleTest, CreateGameObject_LogsRefusedNamesAndAddsTheRest)
{
    LogCapture log;
    GameObject& car = CreateGameObject("Car", "Transform", "Wheel", "BoxCollider2D", nullptr);
    m_ToDestroy.push_back(car.GetInstanceID());
    EXPECT_TRUE(car.IsActive());
    EXPECT_EQ(Names({ "Transform", "BoxCollider2D" }), ComponentClassNames(car));
    EXPECT_EQ(Names({ "Can't add component because class 'Wheel' doesn't exist!" }), LoggedMessages(log));

    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, "Transform", nullptr);
    m_ToDestroy.push_back(hidden.GetInstanceID());
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(1, hidden.GetHideFlags());
    EXPECT_EQ(1, hidden.GetComponentAtIndex(0).GetHideFlags());
}

TEST_F(LifecycleTest, DestroyComponent_RemovalRulesAndTheirTexts)
{
    GameObject& car = Make("Car");
    Component* body = AddComponent(car, "Rigidbody2D", nullptr);
    ASSERT_NE(nullptr, AddComponent(car, "HingeJoint2D", nullptr));
    const int bodyID = body->GetInstanceID();

    std::string error;
    EXPECT_FALSE(CanReplaceComponent(*body, 0, &error));
    EXPECT_EQ("Can't remove Rigidbody2D because HingeJoint2D depends on it", error);
    {
        LogCapture log;
        DestroyObjectHighLevel(body);
        EXPECT_EQ(Names({ "Can't remove Rigidbody2D because HingeJoint2D depends on it" }), LoggedMessages(log));
        EXPECT_EQ(body, Object::IDToPointer(bodyID));
        EXPECT_EQ(Names({ "Transform", "Rigidbody2D", "HingeJoint2D" }), ComponentClassNames(car));
    }
    DestroyObjectHighLevel(body, true);
    EXPECT_EQ(nullptr, Object::IDToPointer(bodyID));
    EXPECT_EQ(Names({ "Transform", "HingeJoint2D" }), ComponentClassNames(car));

    // The transform: refused unless forced.
    Component& transform = car.GetComponentAtIndex(0);
    {
        LogCapture log;
        DestroyObjectHighLevel(&transform);
        EXPECT_EQ(Names({ "Can't destroy Transform component of 'Car'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed." }),
                  LoggedMessages(log));
        EXPECT_EQ(2, car.GetComponentCount());
    }

    // Forced, the transform goes; a rect transform never does.
    DestroyObjectHighLevel(&transform, true);
    EXPECT_EQ(Names({ "HingeJoint2D" }), ComponentClassNames(car));
    GameObject& panel = Make("Panel");
    Component* rect = AddComponent(panel, "RectTransform", nullptr);
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(Names({ "RectTransform" }), ComponentClassNames(panel)) << "the rect transform took the transform's place";
    {
        LogCapture log;
        DestroyObjectHighLevel(rect, true);
        EXPECT_EQ(Names({ "Can't destroy RectTransform component of 'Panel'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed." }),
                  LoggedMessages(log));
        EXPECT_EQ(Names({ "RectTransform" }), ComponentClassNames(panel));
    }

    // A requirement declared only by a script does not block removal.
    GameObject& cart = Make("Cart");
    ASSERT_NE(nullptr, AddComponent(cart, 114, GameObjectLifecycleClass("Pusher"), nullptr));
    Component* cartBody = cart.QueryComponentImplementation(Rigidbody2D::GetClassIDStatic());
    ASSERT_NE(nullptr, cartBody);
    EXPECT_TRUE(CanReplaceComponent(*cartBody, 0, &error));
    EXPECT_EQ("", error);
    DestroyObjectHighLevel(cartBody);
    EXPECT_EQ(Names({ "Transform", "MonoBehaviour" }), ComponentClassNames(cart));

    // With two of the depended-on class, either may go.
    GameObject& twin = Make("Twin");
    Component* firstCollider = AddComponent(twin, "BoxCollider2D", nullptr);
    ASSERT_NE(nullptr, AddComponent(twin, "BoxCollider2D", nullptr));
    EXPECT_TRUE(CanReplaceComponent(*firstCollider, 0, nullptr));
}

TEST_F(LifecycleTest, DestroyObjectHighLevel_RefusalsDuringActivationAndDestructionChangeNothing)
{
    // From its own OnDisable during a deactivation walk.
    GameObject& car = Make("Car");
    DisableProbe& probe = Attach(car, ZUVEV_NEW_ALIGNED(DisableProbe, kMemBaseObject, 16)());
    probe.onDisable = [&] { DestroyObjectHighLevel(&car); DestroyObjectHighLevel(&probe); };
    {
        LogCapture log;
        car.Deactivate(Zuvev::kDeactivateNormal);
        EXPECT_EQ(Names({ "Cannot destroy GameObject while it is being activated or deactivated.",
                          "Cannot destroy Component while GameObject is being activated or deactivated." }),
                  LoggedMessages(log));
    }
    EXPECT_EQ(&car, Object::IDToPointer(car.GetInstanceID()));
    EXPECT_EQ(2, car.GetComponentCount());
    probe.onDisable = nullptr;

    // Again from a destruction callback while the hierarchy is being destroyed.
    GameObject& truck = Make("Truck");
    const int truckID = truck.GetInstanceID();
    DestroyProbe& script = Attach(truck, ZUVEV_NEW_ALIGNED(DestroyProbe, kMemBaseObject, 16)());
    script.onDestroy = [&] { DestroyObjectHighLevel(&truck); DestroyObjectHighLevel(&script); };
    {
        LogCapture log;
        DestroyObjectHighLevel(&truck);
        const std::string twice = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
        EXPECT_EQ(Names({ twice, twice }), LoggedMessages(log));
    }
    EXPECT_EQ(nullptr, Object::IDToPointer(truckID));

    // While immediate destruction is switched off.
    GameObject& bus = Make("Bus");
    SetDisableImmediateDestruction(true);
    {
        LogCapture log;
        DestroyObjectHighLevel(&bus);
        DestroyObjectHighLevel(&bus.GetComponentAtIndex(0));
        EXPECT_EQ(Names({ "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                          "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead." }),
                  LoggedMessages(log));
    }
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(1, bus.GetComponentCount());
}

TEST_F(LifecycleTest, DestroyHierarchy_WhileAChildIsActivating_TheChildSurvivesAsASceneRootWithItsSubtree)
{
    // Root > Child > Grandchild; the child's component destroys the root from
    // its OnDisable while the child is inside its own deactivation walk. The
    // child was made as a root of a scene that is gone by then.
    GameObject& root = Make("Root");
    ZuvevScene* gone = new ZuvevScene();
    GetSceneManager().BeginIntegrateMainThread(gone);
    GameObject& child = Make("Child");
    GetSceneManager().EndIntegrateMainThread();
    GameObject& grandchild = Make("Grandchild");
    child.GetComponentTransform().SetParent(&root.GetComponentTransform());
    delete gone;
    grandchild.GetComponentTransform().SetParent(&child.GetComponentTransform());
    DisableProbe& probe = Attach(child, ZUVEV_NEW_ALIGNED(DisableProbe, kMemBaseObject, 16)());
    const int rootID = root.GetInstanceID();
    probe.onDisable = [&] { probe.onDisable = nullptr; DestroyObjectHighLevel(&root); };

    LogCapture log;
    child.SetSelfActive(false);
    EXPECT_EQ(nullptr, Object::IDToPointer(rootID));
    EXPECT_TRUE(log.Contains("Cannot destroy GameObject while it is being activated or deactivated."));

    // No pointer into the deleted root remains, and the grandchild was kept.
    Transform& childTransform = child.GetComponentTransform();
    EXPECT_EQ(nullptr, childTransform.GetParent());
    ASSERT_EQ(1, childTransform.GetChildrenCount());
    EXPECT_EQ(&grandchild.GetComponentTransform(), &childTransform.GetChild(0));
    EXPECT_EQ(&childTransform, grandchild.GetComponentTransform().GetParent());
    EXPECT_FALSE(grandchild.IsDestroying());
    EXPECT_EQ("Child/Grandchild", GetSceneHierarchyPath(&grandchild));
    // A root of the live scene the destroyed root was in.
    ZuvevScene* scene = GetSceneManager().GetActiveScene();
    ASSERT_EQ(scene, childTransform.GetScene());
    bool listed = false;
    for (ListNode<Transform>& node : scene->GetRoots())
        listed = listed || node.GetData() == &childTransform;
    EXPECT_TRUE(listed);
    child.SetSelfActive(true);
    EXPECT_TRUE(grandchild.IsActive());
}

TEST_F(LifecycleTest, DestroyHierarchy_DestructorsRunOnTheBatchDeleteThread)
{
    static std::vector<bool> sOnMainThread;
    struct ThreadProbe : public Rigidbody2D
    {
        ThreadProbe() : Rigidbody2D(kMemBaseObject, kCreateObjectDefault) {}
        ~ThreadProbe() override { sOnMainThread.push_back(Thread::CurrentThreadIsMainThread()); }
    };
    sOnMainThread.clear();
    InitializeBatchDelete();
    GameObject& root = Make("Root");
    Attach(root, ZUVEV_NEW_ALIGNED(ThreadProbe, kMemBaseObject, 16)());
    for (int i = 0; i < 300; ++i)
    {
        GameObject& child = CreateGameObject("Child", "Transform", nullptr);
        child.GetComponentTransform().SetParent(&root.GetComponentTransform());
        Attach(child, ZUVEV_NEW_ALIGNED(ThreadProbe, kMemBaseObject, 16)());
    }
    DestroyObjectHighLevel(&root);
    CleanupBatchDelete();
    EXPECT_EQ(std::vector<bool>(301, false), sOnMainThread);
}

TEST_F(LifecycleTest, BatchDeletingActiveGameObjects_TheyLeaveTheActiveListBeforeTheDeleteThreadRuns)
{
    // The first object's destructor holds the delete thread until the main
    // thread has looked at the list.
    static std::atomic<bool> sRelease;
    sRelease = false;
    struct GateProbe : public Rigidbody2D
    {
        GateProbe() : Rigidbody2D(kMemBaseObject, kCreateObjectDefault) {}
        ~GateProbe() override { while (!sRelease) std::this_thread::yield(); }
    };
    GateProbe* gate = ZUVEV_NEW_ALIGNED(GateProbe, kMemBaseObject, 16)();
    Object::AllocateAndAssignInstanceID(gate);

    InitializeBatchDelete();
    std::vector<int> ids(1, gate->GetInstanceID());
    std::vector<const GameObject*> deleted;
    for (int i = 0; i < 300; ++i)
    {
        GameObject& gameObject = CreateGameObject("Active", "Transform", nullptr);
        ids.push_back(gameObject.GetComponentAtIndex(0).GetInstanceID());
        ids.push_back(gameObject.GetInstanceID());
        deleted.push_back(&gameObject);
    }
    BatchDeleteObjectInternal(ids.data(), (int)ids.size());

    // The main thread keeps filing game objects while the destructors run.
    GameObject& other = Make("Other");
    int found = 0;
    List<ListNode<GameObject> >& active = Zuvev::GetGameObjectManager().m_ActiveNodes;
    for (List<ListNode<GameObject> >::iterator it = active.begin(); it != active.end(); ++it)
        for (const GameObject* gone : deleted)
            found += it->GetData() == gone ? 1 : 0;
    sRelease = true;
    CleanupBatchDelete();
    EXPECT_EQ(0, found);
    EXPECT_TRUE(other.IsActive());
}

TEST_F(LifecycleTest, Search_MainCameraTagsChildrenAndTexts)
{
    GameObject& disabled = Make("Disabled");
    Camera* off = static_cast<Camera*>(AddComponent(disabled, "Camera", nullptr));
    ASSERT_NE(nullptr, off);
    off->SetEnabled(false);
    disabled.SetTag(5);
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& mainCamera = Make("Main");
    Component* on = AddComponent(mainCamera, "Camera", nullptr);
    mainCamera.SetTag(5);
    EXPECT_EQ(on, FindMainCamera());
    EXPECT_EQ(&disabled, FindGameObjectWithTag(5));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(0));
    disabled.SetSelfActive(false);
    EXPECT_EQ(&mainCamera, FindGameObjectWithTag(5)) << "inactive objects are not found";

    // A script component is found by its script's class or a base of it.
    MonoScript& baseScript = MakeScript("Vehicle", "Vehicle");
    MonoScript& derivedScript = MakeScript("Truck", "Truck");
    Component* truck = AddComponent(mainCamera, 114, GameObjectLifecycleClass("Truck"), nullptr);
    EXPECT_EQ(truck, GetComponentWithScript(mainCamera, 114, &baseScript));
    EXPECT_EQ(truck, GetComponentWithScript(mainCamera, 114, &derivedScript));
    EXPECT_EQ(nullptr, GetComponentWithScript(disabled, 114, &baseScript));
    EXPECT_EQ(on, GetComponentWithScript(mainCamera, 8, nullptr)) << "other classes: the first derived component";

    GameObject& root = Make("Root");
    GameObject& car = Make("Car");
    GameObject& wheel = Make("Wheel");
    car.GetComponentTransform().SetParent(&root.GetComponentTransform());
    wheel.GetComponentTransform().SetParent(&car.GetComponentTransform());
    Component* collider = AddComponent(wheel, "CircleCollider2D", nullptr);
    EXPECT_EQ("Root/Car/Wheel", GetSceneHierarchyPath(collider));
    EXPECT_EQ("Scene hierarchy path \"Root/Car/Wheel\"", GetSceneHierarchyPathDescriptive(&wheel));
    EXPECT_EQ("Car (ZuvevEngine.Transform)", ZuvevObjectToString(&car.GetComponentTransform()));
    EXPECT_EQ("null", ZuvevObjectToString(nullptr));
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(Object::Produce(62, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ("", GetSceneHierarchyPath(material));
    EXPECT_EQ("", GetSceneHierarchyPathDescriptive(material));
    DestroySingleObject(material);

    ASSERT_NE(nullptr, AddComponent(car, "CircleCollider2D", nullptr));
    wheel.SetSelfActive(false);
    dynamic_array<Component*> found(kMemTempAlloc);
    GetComponentsInChildren(root, false, 53, found);
    EXPECT_EQ(1u, found.size());
    found.clear();
    GetComponentsInChildren(root, true, 53, found);
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(collider, found[1]);
    Component* rootBody = AddComponent(root, "Rigidbody2D", nullptr);
    EXPECT_EQ(rootBody, FindAncestorComponentExactTypeImpl(wheel, Rigidbody2D::GetClassIDStatic()));
    EXPECT_EQ(collider, FindAncestorComponentExactTypeImpl(wheel, CircleCollider2D::GetClassIDStatic()));
    EXPECT_EQ(nullptr, FindAncestorComponentExactTypeImpl(wheel, 53)) << "exact class only";
}
