#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    ScriptingImagePtr EngineImage()
    {
        return vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), "ZuvevEngine.dll"));
    }

    class InstanceIDTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureAllClassesRegistered(); }

        static Object* NewObject(int instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault)
        {
            return Object::Produce(18, instanceID, kMemBaseObject, mode);
        }
    };

    struct EventLog
    {
        std::vector<int> codes;
        std::vector<void*> senders;
        static void Record(void* userData, void* sender, int code)
        {
            EventLog* log = static_cast<EventLog*>(userData);
            log->codes.push_back(code);
            log->senders.push_back(sender);
        }
    };
}

TEST(InstanceIDHashFunctor, MixesAsTheIntegerHash)
{
    InstanceIDHashFunctor hash;
    EXPECT_EQ(0x6B4ED927u, hash(0));
    EXPECT_EQ(0xB48681B6u, hash(1));
    EXPECT_EQ(0x8A5E3B9Bu, hash(-12));
    EXPECT_EQ(0x3EBE7D8Bu, hash(10002));
    EXPECT_EQ(0xCBD28C1Fu, hash(-10002));
}

// Run in a fresh process so that no earlier test has taken run-time IDs.
TEST(InstanceIDDeathTest, FirstRunTimeIDsOfAProcess_AreMinus12ThenMinus14)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int first = AllocateNextLowestInstanceID();
            const int second = AllocateNextLowestInstanceID();
            std::_Exit(first == -12 && second == -14 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// In a fresh process, so that no earlier test can have grown the live map.
TEST(InstanceIDDeathTest, LiveInstanceIDMap_StartsWith131072Buckets)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EnsureAllClassesRegistered();
            const bool fresh = Object::ms_IDToPointer != nullptr && Object::ms_IDToPointer->empty() &&
                               Object::ms_IDToPointer->bucket_count() == 131072u;
            std::_Exit(fresh ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(InstanceIDTest, InstanceIDMap_KeepsItsBucketsWhenObjectsGo)
{
    // Unloading must not shrink the map: the next load would rebuild it size by size.
    const size_t buckets = Object::ms_IDToPointer->bucket_count();
    std::vector<Object*> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(NewObject(720000 + 2 * i));
    for (Object* object : objects)
        UnloadObject(object);
    Object* next = NewObject(730000);
    EXPECT_EQ(buckets, Object::ms_IDToPointer->bucket_count());
    EXPECT_EQ(next, Object::IDToPointer(730000));
    EXPECT_EQ(nullptr, Object::IDToPointer(720000));
    UnloadObject(next);
}

TEST_F(InstanceIDTest, InstanceIDMap_LoadAndUnloadCycles_DoNotGrowIt)
{
    // Each cycle registers fresh IDs and erases them again, as loading and
    // unloading a scene does; the erased markers must not make the map double.
    const size_t buckets = Object::ms_IDToPointer->bucket_count();
    std::vector<Object*> objects;
    for (int cycle = 0; cycle < 40; ++cycle)
    {
        for (int i = 0; i < 10000; ++i)
            objects.push_back(NewObject(800000 + 2 * (cycle * 10000 + i)));
        for (Object* object : objects)
            UnloadObject(object);
        objects.clear();
    }
    EXPECT_EQ(buckets, Object::ms_IDToPointer->bucket_count());
    Object* next = NewObject(730000);
    EXPECT_EQ(next, Object::IDToPointer(730000));
    EXPECT_EQ(nullptr, Object::IDToPointer(800000));
    UnloadObject(next);
}

TEST_F(InstanceIDTest, DestroySingleObject_SendsDestroyOnceAndDetachesTheScriptWrapper)
{
    CountingPersistentManager manager;
    Object* object = NewObject();
    ASSERT_NE(nullptr, object);
    const int id = object->GetInstanceID();

    Vu2Rid::StartRuntimeForTests();
    ScriptingObjectPtr wrapper = scripting_object_new(scripting_class_from_name(EngineImage(), "ZuvevEngine", "Object"));
    Scripting::SetCachedPtrOnScriptingWrapper(wrapper, object);
    Scripting::SetInstanceIDOnScriptingWrapper(wrapper, id);
    object->SetCachedScriptingObject(wrapper);
    const ScriptingGCHandle handle = object->GetScriptingObjectHandle();
    EXPECT_EQ(wrapper, scripting_gchandle_get_target(handle));

    EventLog log;
    object->AddEvent(&EventLog::Record, &log);
    object->SetIsPersistent(true);

    DestroySingleObject(object);

    EXPECT_EQ(std::vector<int>{ kWillDestroyEvent }, log.codes);
    EXPECT_EQ(std::vector<void*>{ object }, log.senders);
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_EQ(0, Scripting::GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(handle)) << "the handle is freed";
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    ASSERT_EQ(1u, manager.unpersistCalls.size());
    EXPECT_EQ(std::make_pair(id, 1), manager.unpersistCalls[0]);
}

TEST_F(InstanceIDTest, DestructionEntryPoints_TellThePersistentManagerAsSpecified)
{
    CountingPersistentManager manager;

    Object* runTime = NewObject();  // not persistent: nobody is told
    DestroySingleObject(runTime);
    EXPECT_EQ(0, manager.calls);

    Object* unloaded = NewObject(700002);
    unloaded->SetIsPersistent(true);
    UnloadObject(unloaded);
    EXPECT_EQ(0, manager.calls) << "unloading keeps the file mapping";
    EXPECT_EQ(nullptr, Object::IDToPointer(700002));

    Object* kept = NewObject(700004);
    kept->SetIsPersistent(true);
    DestroyWithoutLoadingButDontDestroyFromFile(700004);
    ASSERT_EQ(1u, manager.unpersistCalls.size());
    EXPECT_EQ(std::make_pair(700004, 0), manager.unpersistCalls[0]);
    EXPECT_EQ(nullptr, Object::IDToPointer(700004));

    DestroyWithoutLoadingButDontDestroyFromFile(700006);  // not loaded: forgotten, never loaded
    EXPECT_TRUE(manager.readIDs.empty());

    DestroySingleObject(nullptr);
    UnloadObject(nullptr);
    delete_object_internal(nullptr);
}

TEST_F(InstanceIDTest, InsertObjectInMap_KeepsTheFirstEntryAndRefusesReservedIDs)
{
    Object* first = NewObject(710002);
    Object* second = NewObject(710002, kCreateObjectFromNonMainThread);
    Object::InsertObjectInMap(second);
    EXPECT_EQ(first, Object::IDToPointer(710002));

    // Destroying the unregistered twin must leave the registered object's entry alone.
    UnloadObject(second);
    EXPECT_EQ(first, Object::IDToPointer(710002));
    UnloadObject(first);

    for (int reserved : { -1, -2 })
    {
        Object* object = NewObject(reserved, kCreateObjectFromNonMainThread);
        {
            LogCapture capture;
            Object::InsertObjectInMap(object);
            EXPECT_EQ(1u, capture.Count("the instance ID is 0 or reserved"));
        }
        EXPECT_EQ(nullptr, Object::IDToPointer(reserved));
        UnloadObject(object);
    }
    EXPECT_EQ(nullptr, Object::IDToPointer(0));
}

TEST_F(InstanceIDTest, AllocateAndAssignInstanceID_OnARegisteredObject_MovesItsEntry)
{
    // An object whose factory already gave it an ID, assigned again: only the
    // new ID may lead to it, or the old entry outlives the object.
    Object* object = NewObject(710004);
    Object::AllocateAndAssignInstanceID(object);
    EXPECT_NE(710004, object->GetInstanceID());
    EXPECT_EQ(nullptr, Object::IDToPointer(710004));
    EXPECT_EQ(object, Object::IDToPointer(object->GetInstanceID()));
    const size_t entries = Object::ms_IDToPointer->size();
    UnloadObject(object);
    EXPECT_EQ(entries - 1, Object::ms_IDToPointer->size());
}

TEST_F(InstanceIDTest, FindObjectsOfType_SortedPutsRunTimeObjectsBeforeFileObjects)
{
    Object* fileObject = NewObject(720002);
    Object* runTimeA = NewObject();
    Object* runTimeB = NewObject();

    dynamic_array<Object*> objects;
    Object::FindObjectsOfType(18, objects, true);
    std::vector<Object*> found(objects.begin(), objects.end());
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(found[i - 1]->GetInstanceID(), found[i]->GetInstanceID());
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), fileObject));
    EXPECT_LT(std::find(found.begin(), found.end(), runTimeB), std::find(found.begin(), found.end(), runTimeA));
    EXPECT_LT(std::find(found.begin(), found.end(), runTimeA), std::find(found.begin(), found.end(), fileObject));

    dynamic_array<int> ids;
    Object::FindInstanceIDsOfType(130, ids, true);
    for (int id : ids)
        EXPECT_TRUE(id != fileObject->GetInstanceID() && id != runTimeA->GetInstanceID()) << "an EditorExtension is no NamedObject";

    int check[] = { runTimeA->GetInstanceID(), -999998, fileObject->GetInstanceID(), 0 };
    Object::CheckInstanceIDsLoaded(check, 4);
    EXPECT_EQ(0, check[0]);
    EXPECT_EQ(-999998, check[1]);
    EXPECT_EQ(0, check[2]);

    DestroySingleObject(fileObject);
    DestroySingleObject(runTimeA);
    DestroySingleObject(runTimeB);
}

TEST_F(InstanceIDTest, IsObjectAvailable_MapFirstThenThePersistentManager)
{
    Object* object = NewObject();
    EXPECT_TRUE(IsObjectAvailable(object->GetInstanceID()));
    EXPECT_FALSE(IsObjectAvailable(730002));  // no manager installed
    {
        CountingPersistentManager manager;
        EXPECT_TRUE(IsObjectAvailable(object->GetInstanceID()));
        EXPECT_EQ(0, manager.calls);
        manager.available = true;
        EXPECT_TRUE(IsObjectAvailable(730002));
        EXPECT_EQ(1, manager.calls);
    }
    DestroySingleObject(object);
}

TEST_F(InstanceIDTest, InstanceIDToObjectPartiallyLoadedThreadSafe_FallsBackToTheLoadingThreadsObject)
{
    CountingPersistentManager manager;
    Object* shell = NewObject(740002, kCreateObjectFromNonMainThread);
    manager.partiallyLoaded = shell;
    EXPECT_EQ(shell, InstanceIDToObjectPartiallyLoadedThreadSafe(740002, true));
    EXPECT_TRUE(manager.readIDs.empty());

    EXPECT_EQ(nullptr, InstanceIDToObjectPartiallyLoadedThreadSafe(740002, false));
    EXPECT_EQ(std::vector<int>{ 740002 }, manager.readIDs) << "the flag clear resolves like a PPtr";

    Object::RegisterInstanceID(shell);
    EXPECT_EQ(shell, InstanceIDToObjectPartiallyLoadedThreadSafe(740002, true));
    UnloadObject(shell);
}

TEST_F(InstanceIDTest, SetCachedScriptingObject_ReplacingAWrapper_FreesTheOldHandle)
{
    Vu2Rid::StartRuntimeForTests();
    Object* object = NewObject();
    ScriptingClassPtr wrapperClass = scripting_class_from_name(EngineImage(), "ZuvevEngine", "Object");
    ScriptingObjectPtr first = scripting_object_new(wrapperClass);
    ScriptingObjectPtr second = scripting_object_new(wrapperClass);
    object->SetCachedScriptingObject(first);
    const ScriptingGCHandle firstHandle = object->GetScriptingObjectHandle();
    object->SetCachedScriptingObject(second);
    const ScriptingGCHandle secondHandle = object->GetScriptingObjectHandle();
    EXPECT_NE(first, scripting_gchandle_get_target(firstHandle)) << "the old handle is freed (its number may be reused)";
    EXPECT_EQ(second, scripting_gchandle_get_target(secondHandle));
    EXPECT_EQ(second, object->GetCachedScriptingObject());

    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(secondHandle));
    EXPECT_EQ(0u, object->GetScriptingObjectHandle());
    object->SetCachedScriptingObject(nullptr);  // nothing cached: nothing happens
    DestroySingleObject(object);
}
