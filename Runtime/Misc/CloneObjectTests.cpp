#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/TestComponentSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"


using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    std::vector<std::string>* gAwakeLog = nullptr;

    // "<object name>:<class name>" of a script object's behaviour.
    void LogAwake(ZuvevEngine::Object* self, const char* className)
    {
        if (gAwakeLog != nullptr)
            gAwakeLog->push_back(std::string(static_cast<Object*>(self->m_CachedPtr)->GetName()) + ":" + className);
    }
}

namespace CloneScripts
{
    class Driver : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Driver, ZuvevEngine::MonoBehaviour)
    };
    class Loaded : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Loaded, ZuvevEngine::MonoBehaviour)
    };
    class Early : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Early, ZuvevEngine::MonoBehaviour)
    public:
        void Awake() { LogAwake(this, "Early"); }
    };
    class Late : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Late, ZuvevEngine::MonoBehaviour)
    public:
        void Awake() { LogAwake(this, "Late"); }
    };
}

VU2RID_DESCRIBE(CloneScripts::Driver) {}
VU2RID_DESCRIBE(CloneScripts::Loaded) {}
VU2RID_DESCRIBE(CloneScripts::Early) { VU2RID_METHOD(Awake); }
VU2RID_DESCRIBE(CloneScripts::Late) { VU2RID_METHOD(Awake); }

namespace
{
    void RegisterCloneImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-Clone.dll");
        Vu2Rid::RegisterClass<CloneScripts::Driver>(image, "", "Driver");
        Vu2Rid::RegisterClass<CloneScripts::Loaded>(image, "", "Loaded");
        Vu2Rid::RegisterClass<CloneScripts::Early>(image, "", "Early");
        Vu2Rid::RegisterClass<CloneScripts::Late>(image, "", "Late");
    }

    ScriptingClassPtr Class(const char* name) { return scripting_class_from_fullname("", "", name); }

    // The stored reference and number the clone tests follow.
    const int kHolderClassID = 198;
    typedef TestComponent<kHolderClassID> Holder;

    // The script asset of a class of the test assembly, awakened.
    MonoScript* MakeScriptAsset(const char* className, int instanceID = 0)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(115, instanceID, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->InitializeAndRegisterScript(std::string(), className, "", "Assembly-Clone.dll", false);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return script;
    }

    class CloneTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, which static initialisation queued.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterCloneImage), true);
            (void)s_Queued;
            MonoManagerTest::SetUp();
            EnsureObjectLifecycleInitialized();
            SetClassTableStandIn(kHolderClassID, &ProduceObject<Holder>, (int)sizeof(Holder));
            MakeMonoManager({ "ZuvevEngine.dll", "Assembly-Clone.dll" });
            gAwakeLog = &m_AwakeLog;
        }
        void TearDown() override
        {
            gAwakeLog = nullptr;
            for (int id : m_ToDestroy)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            MonoManagerTest::TearDown();
        }

        GameObject& Make(const char* name, GameObject* parent = nullptr)
        {
            GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
            if (parent != nullptr)
                gameObject.GetComponentTransform().SetParent(&parent->GetComponentTransform());
            else
                m_ToDestroy.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        void Keep(Object* object)
        {
            if (object != nullptr)
                m_ToDestroy.push_back(object->GetInstanceID());
        }

        std::vector<std::string> m_AwakeLog;
        std::vector<int> m_ToDestroy;
    };

    // Whether any transform of the clone hierarchy points into the source's.
    bool PointsInto(const Transform& clone, const Transform& sourceRoot)
    {
        for (int i = 0; i < clone.GetChildrenCount(); ++i)
        {
            const Transform& child = clone.GetChild(i);
            if (Transform::IsChildOrSameTransform(child, sourceRoot) || child.GetParent() != &clone || PointsInto(child, sourceRoot))
                return true;
        }
        return false;
    }
}

TEST_F(CloneTest, CloneComponent_CopiesTheWholeHierarchyAndRemapsReferencesIntoIt)
{
    GameObject& car = Make("Car");
    GameObject& wheel = Make("Wheel", &car);
    GameObject& door = Make("Door", &car);
    wheel.GetComponentTransform().SetLocalPosition(Vector3f(1, 0, 0));
    ScriptingClassPtr driverClass = Class("Driver");
    MonoBehaviour* driver = static_cast<MonoBehaviour*>(AddComponent(car, 114, driverClass, nullptr));
    ASSERT_NE(nullptr, driver);
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(Object::Produce(62, 0, kMemBaseObject, kCreateObjectDefault));
    Keep(material);
    MonoBehaviour* doorScript = static_cast<MonoBehaviour*>(AddComponent(door, 114, driverClass, nullptr));
    Holder* carHolder = static_cast<Holder*>(AddComponent(car, kHolderClassID, nullptr, nullptr));
    Holder* doorHolder = static_cast<Holder*>(AddComponent(door, kHolderClassID, nullptr, nullptr));
    ASSERT_NE(nullptr, carHolder);
    ASSERT_NE(nullptr, doorHolder);
    carHolder->m_Reference = &wheel.GetComponentTransform();
    carHolder->m_Value = 7;
    doorHolder->m_Reference = material;
    doorScript->SetEnabled(false);

    Object* cloned = CloneObject(*driver);
    ASSERT_NE(nullptr, cloned);
    ASSERT_EQ(114, cloned->GetClassID());
    MonoBehaviour* cloneDriver = static_cast<MonoBehaviour*>(cloned);
    GameObject& cloneCar = cloneDriver->GetGameObject();
    Keep(&cloneCar);
    EXPECT_NE(&car, &cloneCar);
    EXPECT_STREQ("Car(Clone)", cloneCar.GetName());
    EXPECT_EQ(driverClass, cloneDriver->GetClass());
    Holder* cloneCarHolder = static_cast<Holder*>(cloneCar.QueryComponentImplementation(kHolderClassID));
    ASSERT_NE(nullptr, cloneCarHolder);
    EXPECT_EQ(7, cloneCarHolder->m_Value);

    Transform& cloneRoot = cloneCar.GetComponentTransform();
    EXPECT_EQ(nullptr, cloneRoot.GetParent());
    ASSERT_EQ(2, cloneRoot.GetChildrenCount());
    Transform& cloneWheel = cloneRoot.GetChild(0);
    EXPECT_STREQ("Wheel", cloneWheel.GetName());
    EXPECT_STREQ("Door", cloneRoot.GetChild(1).GetName());
    EXPECT_FALSE(PointsInto(cloneRoot, car.GetComponentTransform()));
    EXPECT_EQ(Vector3f(1, 0, 0), cloneWheel.GetLocalPosition());

    // Into the copy: the copy's child; outside it: the same asset.
    EXPECT_EQ(&cloneWheel, static_cast<Object*>(cloneCarHolder->m_Reference));
    GameObject& cloneDoor = cloneRoot.GetChild(1).GetGameObject();
    MonoBehaviour* cloneDoorScript = static_cast<MonoBehaviour*>(cloneDoor.QueryComponentImplementation(114));
    ASSERT_NE(nullptr, cloneDoorScript);
    Holder* cloneDoorHolder = static_cast<Holder*>(cloneDoor.QueryComponentImplementation(kHolderClassID));
    ASSERT_NE(nullptr, cloneDoorHolder);
    EXPECT_EQ(material, static_cast<Object*>(cloneDoorHolder->m_Reference));
    EXPECT_FALSE(cloneDoorScript->GetEnabled()) << "the enabled switch is copied";
    EXPECT_FALSE(cloneDoorScript->IsAddedToManager());
    EXPECT_TRUE(cloneDriver->IsAddedToManager()) << "woken in an active hierarchy";
    EXPECT_EQ(&wheel.GetComponentTransform(), static_cast<Object*>(carHolder->m_Reference)) << "the source is untouched";

    GameObject* twice = static_cast<GameObject*>(CloneObject(cloneCar));
    Keep(twice);
    EXPECT_STREQ("Car(Clone)(Clone)", twice->GetName());
    EXPECT_TRUE(twice->IsActive());
}

TEST_F(CloneTest, Instantiate_PlacesTheRootAtTheWorldPoseWhateverTheSourcesParent)
{
    GameObject& parent = Make("Parent");
    parent.GetComponentTransform().SetLocalPosition(Vector3f(10, 10, 10));
    GameObject& source = Make("Source", &parent);
    source.GetComponentTransform().SetLocalPosition(Vector3f(5, 0, 0));

    GameObject* clone = static_cast<GameObject*>(InstantiateObject(source, Vector3f(1, 2, 3), Quaternionf::identity()));
    Keep(clone);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(nullptr, clone->GetComponentTransform().GetParent());
    EXPECT_EQ(Vector3f(1, 2, 3), clone->GetComponentTransform().GetLocalPosition());
    EXPECT_EQ(1, parent.GetComponentTransform().GetChildrenCount());
}

TEST_F(CloneTest, CloneAsset_CopiesThatObjectAlone)
{
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(Object::Produce(62, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetName("Ice");
    material->m_Friction = 0.05f;
    Keep(material);
    const size_t before = Object::ms_IDToPointer->size();
    Object* clone = CloneObject(*material);
    Keep(clone);
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(material, clone);
    EXPECT_EQ(62, clone->GetClassID());
    EXPECT_EQ(0.05f, static_cast<PhysicsMaterial2D*>(clone)->m_Friction);
    EXPECT_TRUE(std::string(clone->GetName()).find("(Clone)") != std::string::npos);
    EXPECT_EQ(before + 1, Object::ms_IDToPointer->size());
}

TEST_F(CloneTest, Awakening_ScriptsAfterTheOtherClonesInExecutionOrder)
{
    MonoScript* earlyScript = MakeScriptAsset("Early");
    earlyScript->SetExecutionOrder(-10);
    MonoScript* lateScript = MakeScriptAsset("Late");
    lateScript->SetExecutionOrder(10);
    Keep(earlyScript);
    Keep(lateScript);

    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    ASSERT_NE(nullptr, AddComponent(root, 114, Class("Late"), nullptr));
    ASSERT_NE(nullptr, AddComponent(child, 114, Class("Early"), nullptr));
    ASSERT_NE(nullptr, AddComponent(root, 114, Class("Early"), nullptr));

    m_AwakeLog.clear();
    GameObject* clone = static_cast<GameObject*>(CloneObject(root));
    Keep(clone);
    // The names are in place before any script wakes; Early before Late.
    EXPECT_EQ(std::vector<std::string>({ "Root(Clone):Early", "Child:Early", "Root(Clone):Late" }), m_AwakeLog)
        << "within one order the queue keeps the clones' order";
}

namespace
{
    // A script asset that lives in a file: the persistent manager loads it on
    // request and notes whether the object-creation lock was held meanwhile.
    class ScriptFilePersistentManager : public PersistentManagerInterface
    {
    public:
        explicit ScriptFilePersistentManager(int scriptID)
            : m_Previous(GetPersistentManagerInterface()), m_ScriptID(scriptID)
        {
            SetPersistentManagerInterface(this);
        }
        ~ScriptFilePersistentManager() override
        {
            if (m_Probe.joinable())
                m_Probe.join();
            SetPersistentManagerInterface(m_Previous);
        }

        Object* ReadObject(int instanceID, int) override
        {
            if (instanceID != m_ScriptID)
                return nullptr;
            ++reads;
            // Another thread tries the creation lock; it gets it at once unless this thread holds it.
            std::atomic<bool> locked{ false };
            m_Probe = std::thread([&locked] { LockObjectCreation(); locked = true; UnlockObjectCreation(); });
            for (int i = 0; i < 200 && !locked; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!locked)
                readUnderCreationLock = true;
            else
                m_Probe.join();
            return MakeScriptAsset("Loaded", m_ScriptID);
        }
        Object* PreallocateObjectThreaded(int) override { return nullptr; }
        bool IsObjectAvailable(int instanceID) override { return instanceID == m_ScriptID; }
        Object* GetPartiallyLoadedObject(int) override { return nullptr; }
        void MakeObjectUnpersistent(int, int) override {}

        int reads = 0;
        bool readUnderCreationLock = false;

    private:
        PersistentManagerInterface* m_Previous;
        int m_ScriptID;
        std::thread m_Probe;
    };
}

TEST_F(CloneTest, ScriptNotLoadedYet_IsLoadedBeforeTheCreationLockIsTaken)
{
    const int kScriptID = 2000;
    ScriptFilePersistentManager manager(kScriptID);

    GameObject& root = Make("Root");
    MonoScript* script = MakeScriptAsset("Loaded", kScriptID);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponent(root, 114, Class("Loaded"), nullptr));
    ASSERT_NE(nullptr, behaviour);
    ASSERT_EQ(kScriptID, behaviour->GetScript().GetInstanceID());
    UnloadObject(script);  // the reference stays; the asset is back in its file

    GameObject* clone = static_cast<GameObject*>(CloneObject(root));
    Keep(clone);
    Keep(Object::IDToPointer(kScriptID));
    EXPECT_EQ(1, manager.reads);
    EXPECT_FALSE(manager.readUnderCreationLock);
    MonoBehaviour* cloneBehaviour = static_cast<MonoBehaviour*>(clone->QueryComponentImplementation(114));
    ASSERT_NE(nullptr, cloneBehaviour);
    EXPECT_EQ(kScriptID, cloneBehaviour->GetScript().GetInstanceID());
    EXPECT_EQ(Class("Loaded"), cloneBehaviour->GetClass());
}

TEST_F(CloneTest, CloneRectTransformHierarchy_KeepsEachElementsRectangle)
{
    GameObject& canvas = Make("Canvas");
    GameObject& button = Make("Button", &canvas);
    UI::RectTransform* rects[2] = {
        static_cast<UI::RectTransform*>(AddComponent(canvas, "RectTransform", nullptr)),
        static_cast<UI::RectTransform*>(AddComponent(button, "RectTransform", nullptr)),
    };
    ASSERT_NE(nullptr, rects[0]);
    ASSERT_NE(nullptr, rects[1]);
    for (int i = 0; i < 2; ++i)
    {
        const float f = (float)(i + 1);
        rects[i]->SetAnchorMin(Vector2f(0.1f * f, 0.2f));
        rects[i]->SetAnchorMax(Vector2f(0.5f, 0.3f * f));
        rects[i]->SetPivot(Vector2f(0.25f * f, 0.75f));
        rects[i]->SetSizeDelta(Vector2f(100 * f, 40));
        rects[i]->SetAnchoredPosition(Vector2f(7 * f, -3));
    }

    GameObject* clone = static_cast<GameObject*>(CloneObject(canvas));
    Keep(clone);
    ASSERT_NE(nullptr, clone);
    UI::RectTransform* cloneRoot = static_cast<UI::RectTransform*>(clone->QueryComponentTransform());
    ASSERT_EQ(224, cloneRoot->GetClassID());
    ASSERT_EQ(1, cloneRoot->GetChildrenCount());
    UI::RectTransform* cloneRects[2] = { cloneRoot, static_cast<UI::RectTransform*>(&cloneRoot->GetChild(0)) };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(rects[i], cloneRects[i]);
        EXPECT_EQ(rects[i]->GetAnchorMin(), cloneRects[i]->GetAnchorMin()) << i;
        EXPECT_EQ(rects[i]->GetAnchorMax(), cloneRects[i]->GetAnchorMax()) << i;
        EXPECT_EQ(rects[i]->GetPivot(), cloneRects[i]->GetPivot()) << i;
        EXPECT_EQ(rects[i]->GetSizeDelta(), cloneRects[i]->GetSizeDelta()) << i;
        EXPECT_EQ(rects[i]->GetAnchoredPosition(), cloneRects[i]->GetAnchoredPosition()) << i;
    }
    EXPECT_EQ(cloneRoot, cloneRects[1]->GetParent()) << "the hierarchy built by cloning stays";
}
