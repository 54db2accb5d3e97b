#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Runtime/Serialize/PersistentManagerTestSupport.h"

namespace
{
class AwakeFromLoadQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePersistentTestClassesRegistered();
        WakeLog().clear();
    }

    void TearDown() override
    {
        SetScriptExecutionOrderFunction(nullptr);
        for (Object* object : m_Objects)
            DestroySingleObject(Object::IDToPointer(object->GetInstanceID()) == object ? object : nullptr);
    }

    Object* Keep(Object* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    static std::vector<int> AwakeClassIDs()
    {
        std::vector<int> ids;
        for (const WakeEvent& event : WakeLog())
            if (event.kind == WakeEvent::kAwake)
                ids.push_back(event.classID);
        return ids;
    }

    static std::map<int, int>& ExecutionOrders()
    {
        static std::map<int, int> orders;
        return orders;
    }
    static int ExecutionOrderOf(Object& behaviour) { return ExecutionOrders()[behaviour.GetInstanceID()]; }

    std::vector<Object*> m_Objects;
};
}

TEST_F(AwakeFromLoadQueueTest, AwakeFromLoad_WakesByClassGroup_InTheFixedOrder)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    // Added in an order unlike the wake-up order; TimeManager (5) is a game
    // manager, Texture2D (28) an asset, BoxCollider2D (61) a 2D collider.
    Object* added[] = {
        Keep(WakeRecorder<114>::Make()), Keep(WakeRecorder<4>::Make()), Keep(WakeRecorder<95>::Make()), Keep(WakeRecorder<61>::Make()),
        Keep(WakeRecorder<50>::Make()),  Keep(WakeRecorder<224>::Make()), Keep(WakeRecorder<1>::Make()), Keep(WakeRecorder<223>::Make()),
        Keep(WakeRecorder<28>::Make()),  Keep(WakeRecorder<156>::Make()), Keep(WakeRecorder<5>::Make()),  Keep(WakeRecorder<54>::Make()),
    };
    for (Object* object : added)
        queue.Add(*object);
    queue.AwakeFromLoad(kActivateAwakeFromLoad, false);
    // Within a group the order of adding stays (the transform before the game object).
    EXPECT_EQ((std::vector<int>{ 5, 156, 28, 223, 224, 50, 54, 61, 4, 1, 95, 114 }), AwakeClassIDs());
    for (const WakeEvent& event : WakeLog())
        EXPECT_EQ(kActivateAwakeFromLoad, event.mode);
}

TEST_F(AwakeFromLoadQueueTest, Behaviours_WakeByExecutionOrder_ThenHigherInstanceIDFirst)
{
    SetScriptExecutionOrderFunction(&ExecutionOrderOf);
    Object* late = Keep(WakeRecorder<114>::Make());
    Object* olderDefault = Keep(WakeRecorder<114>::Make());
    Object* early = Keep(WakeRecorder<114>::Make());
    Object* newerDefault = Keep(WakeRecorder<114>::Make());
    Object* notABehaviour = Keep(WakeRecorder<4>::Make());
    ExecutionOrders()[late->GetInstanceID()] = 50;
    ExecutionOrders()[early->GetInstanceID()] = -100;
    ExecutionOrders()[notABehaviour->GetInstanceID()] = -500;
    EXPECT_EQ(0, GetScriptExecutionOrder(notABehaviour->GetInstanceID())) << "only behaviours have scripts";

    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : { late, olderDefault, early, newerDefault })
        queue.Add(*object);
    queue.AwakeFromLoad(kDefaultAwakeFromLoad, false);

    std::vector<int> order;
    for (const WakeEvent& event : WakeLog())
        order.push_back(event.instanceID);
    // Run-time IDs count down, so the newer default behaviour has the lower ID.
    const int higherDefault = std::max(olderDefault->GetInstanceID(), newerDefault->GetInstanceID());
    const int lowerDefault = std::min(olderDefault->GetInstanceID(), newerDefault->GetInstanceID());
    EXPECT_EQ((std::vector<int>{ early->GetInstanceID(), higherDefault, lowerDefault, late->GetInstanceID() }), order);
}

TEST_F(AwakeFromLoadQueueTest, ConsistencyPass_RunsPerGroupBeforeItsWakeUps_AndSkipsDestroyedObjects)
{
    Object* transform = Keep(WakeRecorder<4>::Make());
    Object* gameObject = Keep(WakeRecorder<1>::Make());
    Object* behaviour = Keep(WakeRecorder<114>::Make());
    Object* destroyed = WakeRecorder<224>::Make();
    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : { behaviour, destroyed, transform, gameObject })
        queue.Add(*object);
    const int destroyedID = destroyed->GetInstanceID();
    DestroySingleObject(destroyed);

    queue.AwakeFromLoad(kDefaultAwakeFromLoad, true);
    const std::vector<WakeEvent> expected = {
        { WakeEvent::kCheck, 4, transform->GetInstanceID(), 0 },  { WakeEvent::kCheck, 1, gameObject->GetInstanceID(), 0 },
        { WakeEvent::kAwake, 4, transform->GetInstanceID(), 0 },  { WakeEvent::kAwake, 1, gameObject->GetInstanceID(), 0 },
        { WakeEvent::kCheck, 114, behaviour->GetInstanceID(), 0 }, { WakeEvent::kAwake, 114, behaviour->GetInstanceID(), 0 },
    };
    EXPECT_EQ(expected, WakeLog());
    for (const WakeEvent& event : WakeLog())
        EXPECT_NE(destroyedID, event.instanceID);

    WakeLog().clear();
    queue.Clear();
    queue.AwakeFromLoad(kDefaultAwakeFromLoad, true);
    EXPECT_TRUE(WakeLog().empty());
}

TEST_F(AwakeFromLoadQueueTest, PersistentManagerPass_RegistersTheBatch_ThenWakesEachGroupByInstanceIDWithMode3)
{
    // Produced as the loading thread produces them: with their IDs, not registered.
    const int ids[] = { 700010, 700004, 700008, 700002 };
    const int classes[] = { kPersistentTestObjectClassID, kPersistentTestObjectClassID, kPersistentTestObjectClassID, kPersistentTestObjectClassID };
    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (int i = 0; i < 4; ++i)
    {
        Object* object = Object::Produce(classes[i], ids[i], kMemBaseObject, kCreateObjectFromNonMainThread);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(nullptr, Object::IDToPointer(ids[i]));
        queue.Add(*Keep(object));
    }
    Object* manager = Keep(WakeRecorder<5>::Make());
    queue.Add(*manager);

    queue.RegisterObjectInstanceIDs();
    for (int id : ids)
        EXPECT_NE(nullptr, Object::IDToPointer(id));
    queue.PersistentManagerAwakeFromLoad();

    std::vector<int> order;
    for (const WakeEvent& event : WakeLog())
    {
        EXPECT_EQ(kDidLoadFromDisk, event.mode);
        order.push_back(event.instanceID);
    }
    EXPECT_EQ((std::vector<int>{ manager->GetInstanceID(), 700002, 700004, 700008, 700010 }), order);
}

TEST(AwakeFromLoadQueueIndex, ExactIDsGoToTheirQueues_DerivedOnesByTheirBase)
{
    EnsurePersistentTestClassesRegistered();
    struct Case
    {
        int classID;
        int queue;
    };
    // 58 CircleCollider2D derives from Collider2D; 23 MeshRenderer is another
    // component; 130-derived assets and unknown classes go with the assets.
    const Case cases[] = { { 95, 8 }, { 114, 9 }, { 156, 1 }, { 50, 5 }, { 54, 5 }, { 58, 6 }, { 1, 7 }, { 223, 3 },
                           { 224, 4 }, { 23, 7 }, { 4, 7 }, { 13, 0 }, { 43, 2 }, { 115, 2 }, { 290, 2 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.queue, AwakeFromLoadQueue::DetermineQueueIndex(c.classID)) << c.classID;
}

TEST_F(AwakeFromLoadQueueTest, PersistentManagerPass_WakesByInstanceID_WhateverTheSpreadOfIDsOrARepeatedItem)
{
    struct Case
    {
        const char* name;
        std::vector<int> added;  // a repeated ID is the same object added twice
    };
    std::vector<int> scrambled;
    for (int i = 0; i < 40; ++i)
        scrambled.push_back(710000 + 2 * ((i * 17) % 40));
    const Case cases[] = {
        { "a file's consecutive IDs in hash order", scrambled },
        { "consecutive IDs with one item added twice", { 720006, 720002, 720006, 720004 } },
        { "IDs far apart", { 900000000, 730002, 800000000, 730004 } },
    };
    for (const Case& c : cases)
    {
        WakeLog().clear();
        AwakeFromLoadQueue queue(kMemTempAlloc);
        std::map<int, Object*> made;
        for (int id : c.added)
        {
            if (made.find(id) == made.end())
                made[id] = Keep(WakeRecorder<43>::MakeWithID(id));
            queue.Add(*made[id]);
        }
        queue.PersistentManagerAwakeFromLoad();

        std::vector<int> expected = c.added;
        std::sort(expected.begin(), expected.end());
        std::vector<int> order;
        for (const WakeEvent& event : WakeLog())
            order.push_back(event.instanceID);
        EXPECT_EQ(expected, order) << c.name;
    }
}
