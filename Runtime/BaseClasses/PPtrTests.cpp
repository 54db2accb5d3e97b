#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

namespace
{
    class PPtrTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureAllClassesRegistered(); }
    };
}

TEST_F(PPtrTest, IDZero_IsNullWithoutAskingThePersistentManager)
{
    CountingPersistentManager manager;
    PPtr<EditorExtension> reference;
    EXPECT_TRUE(reference.IsNull());
    EXPECT_EQ(nullptr, (EditorExtension*)reference);
    EXPECT_EQ(nullptr, reference.ForceLoadPtr());
    EXPECT_EQ(nullptr, reference.operator->());
    EXPECT_EQ(nullptr, dynamic_pptr_cast<EditorExtension*>(reference));
    EXPECT_EQ(nullptr, PreallocateObjectFromPersistentManager(0, true));
    EXPECT_EQ(nullptr, PreallocateObjectFromPersistentManager(0, false));
    EXPECT_EQ(nullptr, ReadObjectFromPersistentManager(0));
    EXPECT_EQ(0, manager.calls);
}

TEST_F(PPtrTest, Resolution_MapFirstThenThePersistentManagerForFileIDsOnly)
{
    CountingPersistentManager manager;
    Object* live = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    PPtr<EditorExtension> toLive(live->GetInstanceID());
    EXPECT_EQ(live, (EditorExtension*)toLive);
    EXPECT_EQ(0, manager.calls);

    PPtr<EditorExtension> deadRunTime(-999996);
    EXPECT_EQ(nullptr, (EditorExtension*)deadRunTime);
    EXPECT_TRUE(manager.readIDs.empty()) << "run-time IDs are never loaded";

    Object* loaded = Object::Produce(18, 750002, kMemBaseObject, kCreateObjectFromNonMainThread);
    manager.readResult = loaded;
    PPtr<EditorExtension> fileObject(750002);
    EXPECT_EQ(loaded, (EditorExtension*)fileObject);
    EXPECT_EQ(std::vector<int>{ 750002 }, manager.readIDs);
    EXPECT_EQ(-1, manager.lastAwakeMode);

    EXPECT_EQ(loaded, PreallocateObjectFromPersistentManager(750002, true));
    EXPECT_EQ(std::vector<int>{ 750002 }, manager.preallocatedIDs);

    UnloadObject(loaded);
    DestroySingleObject(live);
}

// A reference read from data may name an object of another class.
TEST_F(PPtrTest, MismatchedClass_GivesNullThroughBothTheConversionAndTheCheckedCast)
{
    Object* object = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    PPtr<NamedObject> wrongType(object->GetInstanceID());
    EXPECT_EQ(nullptr, (NamedObject*)wrongType);
    EXPECT_EQ(nullptr, dynamic_pptr_cast<NamedObject*>(wrongType));
    EXPECT_EQ(nullptr, dynamic_pptr_cast<NamedObject*>(object));
    EXPECT_EQ(object, dynamic_pptr_cast<EditorExtension*>(object));
    EXPECT_EQ(object, dynamic_pptr_cast<Object*>(object));

    PPtr<Object> asObject(object->GetInstanceID());
    EXPECT_EQ(object, (Object*)asObject);
    PPtr<Object> widened = PPtr<EditorExtension>(object->GetInstanceID());
    EXPECT_EQ(object->GetInstanceID(), widened.GetInstanceID());
    EXPECT_EQ(nullptr, dynamic_pptr_cast<EditorExtension*>((Object*)nullptr));
    DestroySingleObject(object);
}

TEST_F(PPtrTest, ImmediatePtr_HoldsThePointerAndReadsTheIDFromIt)
{
    EditorExtension* object = static_cast<EditorExtension*>(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
    ImmediatePtr<EditorExtension> immediate;
    EXPECT_EQ(0, immediate.GetInstanceID());
    EXPECT_EQ(nullptr, immediate.GetPtr());
    immediate = object;
    EXPECT_EQ(object, (EditorExtension*)immediate);
    EXPECT_EQ(object->GetInstanceID(), immediate.GetInstanceID());
    DestroySingleObject(object);
}

// IDs read from damaged data include the map's own empty and deleted keys.
TEST_F(PPtrTest, ExtremeAndReservedIDs_ResolveToNull)
{
    CountingPersistentManager manager;
    for (int id : { -1, -2, INT_MIN, INT_MAX, INT_MAX - 1 })
    {
        EXPECT_EQ(nullptr, (Object*)PPtr<Object>(id)) << id;
        EXPECT_EQ(nullptr, Object::IDToPointer(id)) << id;
        EXPECT_FALSE(IsObjectAvailable(id)) << id;
    }
    EXPECT_EQ((std::vector<int>{ INT_MAX, INT_MAX - 1 }), manager.readIDs) << "only positive IDs go to the persistent manager";
}
