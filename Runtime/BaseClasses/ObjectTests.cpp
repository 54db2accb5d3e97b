#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ObjectRegistryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureAllClassesRegistered(); }
    };

    std::vector<int> ToVector(const dynamic_array<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); }
}

TEST_F(ObjectRegistryTest, ClassTable_EveryRecordIsRegisteredWithItsNameBaseAndFlags)
{
    ASSERT_EQ(106u, GetClassTableSize());
    std::set<int> ids;
    for (size_t i = 0; i < GetClassTableSize(); ++i)
    {
        const ClassTableRecord& record = GetClassTable()[i];
        SCOPED_TRACE(record.name);
        if (i > 0)
        {
            EXPECT_LT(GetClassTable()[i - 1].classID, record.classID) << "rows must stay in ascending ID order";
        }
        ids.insert(record.classID);
        const Object::RTTI* rtti = Object::ClassIDToRTTI(record.classID);
        ASSERT_NE(nullptr, rtti);
        EXPECT_STREQ(record.name, rtti->className);
        EXPECT_EQ(record.classID, Object::StringToClassID(record.name));
        EXPECT_EQ(record.baseClassID, Object::GetSuperClassID(record.classID));
        ASSERT_NE(nullptr, rtti->base) << "the base must be registered before the class";
        EXPECT_EQ(record.isAbstract, rtti->isAbstract);
        EXPECT_EQ(record.auxiliaryFlag, rtti->auxiliaryFlag);
        EXPECT_LT(record.classID, (int)Object::kMaxClassID);
    }
    EXPECT_EQ(106u, ids.size());
    ASSERT_NE(nullptr, Object::ClassIDToRTTI(0));
    EXPECT_STREQ("Object", Object::ClassIDToString(0));
    EXPECT_TRUE(Object::ClassIDToRTTI(0)->isAbstract);
    EXPECT_EQ(nullptr, Object::ClassIDToRTTI(0)->base);
}

// This program links the object model without the scene, game managers or
// resources, so no LINKED row's own registration is in it.
TEST_F(ObjectRegistryTest, IsClassRegistrationLinked_NativeRowsOnly_WithoutTheAreasAbove)
{
    const struct { int classID; bool linked; } cases[] = {
        {18, true},    // EditorExtension: NATIVE
        {1, false},    // GameObject: LINKED, library Scene not linked
        {78, false},   // TagManager: LINKED, library GameManagers not linked
        {11, false},   // AudioManager: LINKED, library Audio not linked
        {7, false},    // no row
        {-1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.linked, IsClassRegistrationLinked(c.classID)) << c.classID;
}

TEST_F(ObjectRegistryTest, IsDerivedFromClassID_AnswersThePairsOfTheClassTable)
{
    struct Case { int derived; int base; bool expected; };
    const Case cases[] = {
        { 28, 27, true },    // Texture2D : Texture
        { 89, 27, true },    // Cubemap : Texture2D : Texture
        { 89, 130, true },   // ... : NamedObject
        { 27, 28, false },   // Texture is not a Texture2D
        { 224, 4, true },    // RectTransform : Transform
        { 224, 2, true },    // ... : Component
        { 4, 224, false },
        { 95, 320, true },   // Animator : DirectorPlayer
        { 95, 8, true },     // ... : Behaviour
        { 233, 230, true },  // HingeJoint2D : AnchoredJoint2D : Joint2D
        { 83, 271, true },   // AudioClip : SampleClip
        { 115, 49, true },   // MonoScript : TextAsset
        { 48, 49, true },    // Shader : TextAsset
        { 104, 3, true },    // RenderSettings : LevelGameManager
        { 104, 6, false },   // ... but not a GlobalGameManager
        { 5, 9, true },      // TimeManager : GlobalGameManager : GameManager
        { 1, 2, false },     // a GameObject is no Component
        { 2, 18, true },
        { 1, 18, true },
        { 18, 130, false },
        { 7, 7, false },     // 7 is not a class
        { 0, 18, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Object::IsDerivedFromClassID(c.derived, c.base)) << c.derived << " from " << c.base;
}

TEST_F(ObjectRegistryTest, IsDerivedFromClassID_EveryClassDerivesFromItselfAndObject)
{
    EXPECT_TRUE(Object::IsDerivedFromClassID(0, 0));
    for (size_t i = 0; i < GetClassTableSize(); ++i)
    {
        const int id = GetClassTable()[i].classID;
        EXPECT_TRUE(Object::IsDerivedFromClassID(id, id)) << id;
        EXPECT_TRUE(Object::IsDerivedFromClassID(id, 0)) << id;
    }
}

// Class IDs read from damaged files must not index outside the bitmap.
TEST_F(ObjectRegistryTest, IsDerivedFromClassID_OutOfRangeIDs_AreNotDerived)
{
    const int pairs[][2] = { { -1, 0 }, { 0, -1 }, { 327, 0 }, { 0, 327 }, { 2047, 2047 }, { INT_MIN, 0 }, { INT_MAX, INT_MAX }, { 1000000, 1 } };
    for (const auto& p : pairs)
        EXPECT_FALSE(Object::IsDerivedFromClassID(p[0], p[1])) << p[0] << " from " << p[1];
}

TEST_F(ObjectRegistryTest, FindAllDerivedClasses_AppendsInAscendingOrder)
{
    dynamic_array<int> all;
    Object::FindAllDerivedClasses(53, all, false);
    EXPECT_EQ((std::vector<int>{ 53, 58, 60, 61, 68 }), ToVector(all));

    dynamic_array<int> concrete;
    concrete.push_back(-5);
    Object::FindAllDerivedClasses(53, concrete, true);
    EXPECT_EQ((std::vector<int>{ -5, 58, 60, 61, 68 }), ToVector(concrete)) << "appends, skips the abstract Collider2D";

    dynamic_array<int> textures;
    Object::FindAllDerivedClasses(27, textures, false);
    EXPECT_EQ((std::vector<int>{ 27, 28, 84, 89, 117, 186 }), ToVector(textures));

    dynamic_array<int> everything;
    Object::FindAllDerivedClasses(0, everything, false);
    EXPECT_EQ(107u, everything.size());
}

TEST_F(ObjectRegistryTest, Lookups_UnregisteredIDsAndNames_GiveTheDocumentedDefaults)
{
    EXPECT_EQ(0, Object::GetSuperClassID(0));
    EXPECT_EQ(2, Object::GetSuperClassID(4));
    EXPECT_EQ(0, Object::GetSuperClassID(7));
    EXPECT_EQ(nullptr, Object::ClassIDToRTTI(7));
    for (int outOfRange : { -1, INT_MIN, 2047, 2048, INT_MAX })
    {
        EXPECT_EQ(nullptr, Object::ClassIDToRTTI(outOfRange)) << outOfRange;
        EXPECT_STREQ("", Object::ClassIDToString(outOfRange)) << outOfRange;
    }
    EXPECT_STREQ("", Object::ClassIDToString(7));
    EXPECT_EQ(-1, Object::StringToClassID("transform"));
    EXPECT_EQ(4, Object::StringToClassID("Transform"));
    EXPECT_EQ(4, Object::StringToClassID(std::string("Transform")));
    EXPECT_EQ(-1, Object::StringToClassID(""));
    EXPECT_EQ(-1, Object::StringToClassID((const char*)nullptr));
    Object::MarkDeprecated(7);  // no effect, no crash
}

TEST_F(ObjectRegistryTest, RegisterClass_SecondRegistrationOfAnID_ChangesNothing)
{
    Object::RegisterClass(18, 0, "SomethingElse", 1, nullptr, true, true);
    const Object::RTTI* rtti = Object::ClassIDToRTTI(18);
    ASSERT_NE(nullptr, rtti);
    EXPECT_STREQ("EditorExtension", rtti->className);
    EXPECT_EQ(&EditorExtension::PRODUCE, rtti->factory);
    EXPECT_FALSE(rtti->isAbstract);
    EXPECT_EQ(-1, Object::StringToClassID("SomethingElse"));
}

namespace
{
    int s_FirstInitCalls = 0;
    int s_SecondInitCalls = 0;
    void FirstInit() { ++s_FirstInitCalls; }
    void SecondInit() { ++s_SecondInitCalls; }
}

TEST_F(ObjectRegistryTest, RegisterInitializeClassCallback_Twice_LogsOnceAndKeepsTheSecondSet)
{
    const int kUnusedClassID = 1500;
    {
        LogCapture capture;
        RegisterInitializeClassCallback(kUnusedClassID, nullptr, &FirstInit, nullptr, nullptr);
        EXPECT_EQ(0u, capture.Count("already registered"));
        RegisterInitializeClassCallback(kUnusedClassID, nullptr, &SecondInit, nullptr, nullptr);
        EXPECT_EQ(1u, capture.Count("ClassID: 1500 is already registered. ClassID's have to be unique"));
    }
    Object::CallInitializeClass();
    EXPECT_EQ(0, s_FirstInitCalls);
    EXPECT_EQ(1, s_SecondInitCalls);

    LogCapture capture;
    RegisterInitializeClassCallback(kUnusedClassID, nullptr, nullptr, nullptr, nullptr);
    const RegisterClassCallbackStruct* callbacks = GetRegisterClassCallbacks(kUnusedClassID);
    ASSERT_NE(nullptr, callbacks);
    EXPECT_EQ(nullptr, callbacks->initClass);
    const RegisterClassCallbackStruct* unused = GetRegisterClassCallbacks(7);
    ASSERT_NE(nullptr, unused);
    EXPECT_EQ(nullptr, unused->registerClass);
}

TEST_F(ObjectRegistryTest, Produce_ClassesWithoutFactory_GiveNull)
{
    const int classIDs[] = { 0, 9, 6, 3, 130, 1, 4, 7, 326, 2047, -1 };
    for (int id : classIDs)
        EXPECT_EQ(nullptr, Object::Produce(id, 0, kMemBaseObject, kCreateObjectDefault)) << id;
}

TEST_F(ObjectRegistryTest, Produce_EditorExtension_GetsANegativeEvenIDAndItsClassBits)
{
    Object* object = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    EXPECT_NE(nullptr, dynamic_cast<EditorExtension*>(object));
    EXPECT_LT(object->GetInstanceID(), 0);
    EXPECT_EQ(0, object->GetInstanceID() % 2);
    EXPECT_EQ(18, object->GetClassID());
    EXPECT_STREQ("EditorExtension", object->GetClassName());
    EXPECT_EQ(kMemBaseObject, object->GetMemoryLabel());
    EXPECT_EQ(object, Object::IDToPointer(object->GetInstanceID()));
    DestroySingleObject(object);
}

namespace
{
    // Records the calls a creation from code makes, in order.
    struct RecordingObject : EditorExtension
    {
        RecordingObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode), idAtConstruction(GetInstanceID()) {}
        void Reset() override { calls.push_back("Reset with ID " + std::string(GetInstanceID() != 0 ? "set" : "unset")); }
        void AwakeFromLoad(AwakeFromLoadMode mode) override { calls.push_back("AwakeFromLoad " + std::to_string((int)mode)); }
        int idAtConstruction;
        std::vector<std::string> calls;
    };
}

TEST_F(ObjectRegistryTest, CreateObjectFromCode_ConstructsUnderTheLabel_AssignsTheID_ResetsThenAwakens)
{
    struct Case
    {
        AwakeFromLoadMode mode;
        MemLabelIdentifier label;
    } cases[] = {{kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject}, {kDefaultAwakeFromLoad, kMemTexture}};
    for (const Case& c : cases)
    {
        RecordingObject* object = CreateObjectFromCode<RecordingObject>(c.mode, c.label);
        EXPECT_EQ(0, object->idAtConstruction);
        EXPECT_EQ(object, Object::IDToPointer(object->GetInstanceID()));
        EXPECT_EQ(18, object->GetClassID());
        EXPECT_EQ(c.label, object->GetMemoryLabel());
        EXPECT_EQ((std::vector<std::string>{"Reset with ID set", "AwakeFromLoad " + std::to_string((int)c.mode)}), object->calls);
        DestroySingleObject(object);
    }
    RecordingObject* byDefault = CreateObjectFromCode<RecordingObject>();
    EXPECT_EQ(kMemBaseObject, byDefault->GetMemoryLabel());
    EXPECT_EQ("AwakeFromLoad 4", byDefault->calls.back());
    DestroySingleObject(byDefault);
}

// A stand-in given once the rows are registered, as a test helper that runs
// after another helper registered the table does.
TEST_F(ObjectRegistryTest, SetClassTableStandIn_AfterRegistration_TheRowProducesWithIt)
{
    struct LateStandIn : EditorExtension
    {
        LateStandIn(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
        int GetClassIDVirtualInternal() const override { return 62; }
    };
    ASSERT_NE(nullptr, Object::ClassIDToRTTI(62)) << "PhysicsMaterial2D, a table row no other test here produces";
    SetClassTableStandIn(62, &ProduceObject<LateStandIn>, (int)sizeof(LateStandIn));

    Object* object = Object::Produce(62, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    EXPECT_NE(nullptr, dynamic_cast<LateStandIn*>(object));
    EXPECT_EQ((int)sizeof(LateStandIn), Object::ClassIDToRTTI(62)->size);
    EXPECT_STREQ("PhysicsMaterial2D", object->GetClassName());
    DestroySingleObject(object);
}

namespace
{
    int s_StandInInitCalls = 0;
    void StandInInit() { ++s_StandInInitCalls; }
}

// A stand-in's class initialiser runs with the others, through its row's
// callbacks, without a second registration of the row.
TEST_F(ObjectRegistryTest, SetClassTableStandIn_WithAnInitializer_RunsItWithTheClassInitializers_UntilReplaced)
{
    const int kRow = 155;
    ASSERT_NE(nullptr, FindClassTableRecord(kRow)) << "MasterServerInterface, a table row no other test here gives a stand-in";
    LogCapture capture;
    SetClassTableStandIn(kRow, nullptr, 0, &StandInInit);
    Object::CallInitializeClass();
    EXPECT_EQ(1, s_StandInInitCalls);
    SetClassTableStandIn(kRow, nullptr, 0);
    Object::CallInitializeClass();
    EXPECT_EQ(1, s_StandInInitCalls);
    EXPECT_EQ(0u, capture.Count("already registered"));
}

TEST_F(ObjectRegistryTest, Produce_WithAnInstanceID_RegistersByMode)
{
    struct Case { ObjectCreationMode mode; bool registered; };
    const Case cases[] = { { kCreateObjectDefault, true }, { kCreateObjectFromNonMainThread, false }, { kCreateObjectDefaultNoLock, true } };
    int id = 900002;
    for (const Case& c : cases)
    {
        id += 2;
        Object* object = Object::Produce(18, id, kMemBaseObject, c.mode);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(id, object->GetInstanceID());
        EXPECT_EQ(18, object->GetClassID()) << "class bits are written whatever the mode";
        EXPECT_EQ(c.registered ? object : nullptr, Object::IDToPointer(id)) << c.mode;
        if (!c.registered)
            Object::RegisterInstanceID(object);
        EXPECT_EQ(object, Object::IDToPointer(id));
        UnloadObject(object);
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    }
}

TEST_F(ObjectRegistryTest, RunTimeInstanceIDs_CountDownByTwo)
{
    const int first = AllocateNextLowestInstanceID();
    Object* a = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    Object* b = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(first - 2, a->GetInstanceID());
    EXPECT_EQ(first - 4, b->GetInstanceID());
    EXPECT_LE(first, -12);
    EXPECT_EQ(0, first % 2);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

TEST_F(ObjectRegistryTest, FlagsWord_FieldsAreIndependent)
{
    EditorExtension* object = static_cast<EditorExtension*>(Object::Produce(18, 0, kMemResource, kCreateObjectDefault));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(0, object->GetHideFlags());
    EXPECT_FALSE(object->IsPersistent());

    object->SetHideFlags(0xFFFFFFC5);  // only the low 6 bits count
    EXPECT_EQ(0x05, object->GetHideFlags());
    object->SetIsPersistent(true);
    object->SetTransformTemporaryFlag();
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_TRUE(object->GetTransformTemporaryFlag());
    EXPECT_EQ(kMemResource, object->GetMemoryLabel());
    EXPECT_EQ(18, object->GetClassID());

    object->ClearTransformTemporaryFlag();
    object->SetIsPersistent(false);
    object->SetHideFlags(0x3F);
    EXPECT_EQ(0x3F, object->GetHideFlags());
    EXPECT_FALSE(object->GetTransformTemporaryFlag());
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(kMemResource, object->GetMemoryLabel());
    EXPECT_EQ(18, object->GetClassID());
    UnloadObject(object);
}

namespace
{
    std::vector<int> s_PassOrder;
    void PostInitLate() { s_PassOrder.push_back(1701); }
    void PostInitB() { s_PassOrder.push_back(1601); }
    // Registers a class with a higher ID during the pass: the pass must see it
    // although the callback vector grows (and may move) under it.
    void PostInitA()
    {
        s_PassOrder.push_back(1600);
        RegisterInitializeClassCallback(1701, nullptr, nullptr, &PostInitLate, nullptr);
    }
}

TEST_F(ObjectRegistryTest, ClassPasses_RunInAscendingIDOrderAndSeeClassesAddedDuringThePass)
{
    LogCapture capture;
    RegisterInitializeClassCallback(1601, nullptr, nullptr, &PostInitB, nullptr);
    RegisterInitializeClassCallback(1600, nullptr, nullptr, &PostInitA, nullptr);
    Object::CallPostInitializeClass();
    EXPECT_EQ((std::vector<int>{ 1600, 1601, 1701 }), s_PassOrder);
    for (int id : { 1600, 1601, 1701 })
        RegisterInitializeClassCallback(id, nullptr, nullptr, nullptr, nullptr);
}
