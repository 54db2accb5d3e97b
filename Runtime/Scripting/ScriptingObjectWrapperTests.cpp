#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Scripting/TrackedReference.h"

// A tracked reference's script class: its first field is the native pointer.
namespace WrapperTest
{
    class Handle : public System::Object
    {
        VU2RID_CLASS(Handle, System::Object)
    public:
        void* m_Ptr;
    };
}
VU2RID_DESCRIBE(WrapperTest::Handle) { VU2RID_FIELD(m_Ptr); }

namespace
{
    void RegisterWrapperTestImage()
    {
        Vu2Rid::RegisterClass<WrapperTest::Handle>(Vu2Rid::RegisterImage("Assembly-WrapperTest.dll"), "", "Handle");
    }

    class ScriptingWrapperTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterWrapperTestImage);
            MonoManagerTest::SetUp();
            MakeMonoManager({"ZuvevEngine.dll", "Assembly-WrapperTest.dll"});
        }
        void TearDown() override
        {
            for (int instanceID : m_Made)
                if (Object* object = Object::IDToPointer(instanceID))
                    DestroySingleObject(object);
            MonoManagerTest::TearDown();
        }
        Object& MakeGameObject()
        {
            Object* object = Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault);
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        static ScriptingClassPtr EngineClass(const char* name) { return scripting_class_from_fullname("", "ZuvevEngine", name); }

        std::vector<int> m_Made;
    };

    struct Record : TrackedReferenceBase
    {
    };
}

TEST_F(ScriptingWrapperTest, AWrapper_IsMadeOnceAndReused_AndCarriesTheObjectsIDAndPointer)
{
    Object& object = MakeGameObject();
    ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(&object);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(EngineClass("GameObject"), scripting_object_get_class(wrapper));
    EXPECT_EQ(&object, Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_EQ(object.GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(wrapper, object.GetCachedScriptingObject());
    EXPECT_EQ(wrapper, Scripting::ScriptingWrapperFor(&object));
    EXPECT_EQ(wrapper, Scripting::GetScriptingWrapperForInstanceID(object.GetInstanceID()));

    // A wrapper made meanwhile loses to the connected one.
    ScriptingObjectPtr late = Scripting::InstantiateScriptingWrapperForClassID(1);
    EXPECT_EQ(wrapper, Scripting::ConnectScriptingWrapperToObject(late, &object));
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(late)) << "the dropped wrapper stays unconnected";

    EXPECT_EQ(nullptr, Scripting::ScriptingWrapperFor(nullptr));
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperForInstanceID(0));
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperForInstanceID(-987654)) << "an ID that names no object";
}

TEST_F(ScriptingWrapperTest, TwoThreadsWrappingOneObject_GetOneWrapper)
{
    constexpr int kObjects = 64;
    std::vector<Object*> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(&MakeGameObject());
    std::vector<ScriptingObjectPtr> seen[2];
    std::atomic<int> ready{0};
    auto wrapAll = [&](int which) {
        ScriptingThreadPtr thread = scripting_thread_attach(scripting_domain_get());
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
        for (Object* object : objects)
            seen[which].push_back(Scripting::ScriptingWrapperFor(object));
        scripting_thread_detach(thread);
    };
    std::thread first(wrapAll, 0);
    std::thread second(wrapAll, 1);
    first.join();
    second.join();
    for (int i = 0; i < kObjects; ++i)
    {
        ASSERT_NE(nullptr, seen[0][i]) << i;
        EXPECT_EQ(seen[0][i], seen[1][i]) << i;
        EXPECT_EQ(seen[0][i], objects[i]->GetCachedScriptingObject()) << i;
    }
}

TEST_F(ScriptingWrapperTest, ATrackedReferencesWrapper_PointsBackUntilTheRecordGoes_ThenReadsNull)
{
    ScriptingClassPtr handleClass = scripting_class_from_fullname("", "", "Handle");
    ASSERT_NE(nullptr, handleClass);
    EXPECT_EQ(nullptr, Scripting::TrackedReferenceBaseToScriptingObjectImpl(nullptr, handleClass));

    Record* record = new Record();
    ScriptingObjectPtr wrapper = Scripting::TrackedReferenceBaseToScriptingObjectImpl(record, handleClass);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(handleClass, scripting_object_get_class(wrapper));
    EXPECT_EQ(record, Scripting::GetTrackedReferenceFromScriptingWrapper(wrapper));
    EXPECT_EQ(wrapper, Scripting::TrackedReferenceBaseToScriptingObjectImpl(record, handleClass)) << "made once";
    const ScriptingGCHandle handle = record->m_MonoObjectReference;
    EXPECT_NE(0u, handle);

    delete record;
    EXPECT_EQ(nullptr, Scripting::GetTrackedReferenceFromScriptingWrapper(wrapper));
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(handle)) << "the handle is freed";
}

TEST_F(ScriptingWrapperTest, AnArrayFromObjects_HoldsThemInOrder_WithTheElementClass)
{
    Object& a = MakeGameObject();
    Object& b = MakeGameObject();
    ScriptingObjectPtr wrappers[] = {Scripting::ScriptingWrapperFor(&a), nullptr, Scripting::ScriptingWrapperFor(&b)};
    ScriptingArrayPtr array = Scripting::CreateScriptingArrayFromScriptingObjects(wrappers, 3, EngineClass("Object"));
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(scripting_array_class_get(EngineClass("Object"), 1), scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(array)));
    ASSERT_EQ(3u, scripting_array_length(array));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wrappers[i], Scripting::GetScriptingArrayObjectElementNoRefImpl(array, i)) << i;
    EXPECT_EQ(0u, scripting_array_length(Scripting::CreateScriptingArrayFromScriptingObjects(nullptr, 0, EngineClass("Object"))));
}
