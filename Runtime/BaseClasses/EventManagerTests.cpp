#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/InstanceID.h"

namespace
{
    struct Calls
    {
        std::vector<char> order;
        std::vector<int> codes;
    };
    Calls* s_Calls = nullptr;

    void RecordF(void* userData, void*, int code) { s_Calls->order.push_back('f'); s_Calls->codes.push_back(code); (void)userData; }
    void RecordG(void* userData, void*, int code) { s_Calls->order.push_back('g'); s_Calls->codes.push_back(code); (void)userData; }

    class EventListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            s_Calls = &m_Calls;
            m_Object = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
            ASSERT_NE(nullptr, m_Object);
        }
        void TearDown() override
        {
            DestroySingleObject(m_Object);
            s_Calls = nullptr;
        }

        Calls m_Calls;
        Object* m_Object = nullptr;
        int m_A = 0;
        int m_B = 0;
    };
}

TEST_F(EventListTest, InvokeEvent_CallsTheMostRecentlyAddedFirst)
{
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RecordG, &m_B);
    m_Object->InvokeEvent(kBecameInvisible);
    EXPECT_EQ((std::vector<char>{ 'g', 'f' }), m_Calls.order);
    EXPECT_EQ((std::vector<int>{ 1, 1 }), m_Calls.codes);
}

TEST_F(EventListTest, RemoveEvent_OfADuplicatePair_RemovesOnlyTheEntryNearestTheHead)
{
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RecordG, &m_B);
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->RemoveEvent(&RecordF, &m_A);
    EXPECT_TRUE(m_Object->HasEvent(&RecordF, &m_A));
    m_Object->InvokeEvent(kBecameVisible);
    EXPECT_EQ((std::vector<char>{ 'g', 'f' }), m_Calls.order);

    m_Object->RemoveEvent(&RecordF, &m_B);  // callback matches, user data does not
    m_Object->RemoveEvent(&RecordF, &m_A);
    EXPECT_FALSE(m_Object->HasEvent(&RecordF, &m_A));
    EXPECT_TRUE(m_Object->HasEvent(&RecordG, &m_B));
    EXPECT_FALSE(m_Object->HasEvent(&RecordG, &m_A));
}

namespace
{
    void RemoveSelf(void* userData, void* sender, int)
    {
        s_Calls->order.push_back('r');
        static_cast<Object*>(sender)->RemoveEvent(&RemoveSelf, userData);
    }
}

TEST_F(EventListTest, ACallbackRemovingItsOwnEntry_DoesNotDisturbTheWalk)
{
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RemoveSelf, &m_B);
    m_Object->AddEvent(&RecordG, &m_B);
    m_Object->InvokeEvent(kAnimatorClearEvent);
    EXPECT_EQ((std::vector<char>{ 'g', 'r', 'f' }), m_Calls.order);
    EXPECT_FALSE(m_Object->HasEvent(&RemoveSelf, &m_B));

    m_Calls.order.clear();
    m_Object->InvokeEvent(kAnimatorClearEvent);
    EXPECT_EQ((std::vector<char>{ 'g', 'f' }), m_Calls.order);
}

TEST_F(EventListTest, EventManager_ListOperationsOnAnExplicitHead)
{
    EventManager& events = GetEventManager();
    EventEntry* head = nullptr;
    EXPECT_EQ(nullptr, events.RemoveEvent(head, &RecordF, &m_A));
    EXPECT_FALSE(events.HasEvent(head, &RecordF, &m_A));

    head = events.AddEvent(&RecordF, &m_A, head);
    EventEntry* first = head;
    head = events.AddEvent(&RecordG, &m_B, head);
    EXPECT_EQ(first, head->next);
    EXPECT_EQ(&m_B, head->userData);
    EXPECT_EQ(head, events.RemoveEvent(head, &RecordG, &m_A)) << "no match: unchanged";
    EXPECT_EQ(head, events.RemoveEvent(head, &RecordF, &m_A)) << "removing a later entry keeps the head";
    EXPECT_EQ(nullptr, head->next);
    head = events.AddEvent(&RecordF, &m_A, head);
    events.RemoveEvent(head);  // frees all; ASan reports any entry left behind or freed twice
}

TEST_F(EventListTest, Destruction_SendsCode2ToEveryEntryAndFreesTheList)
{
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RecordG, &m_B);
    DestroySingleObject(m_Object);
    m_Object = nullptr;
    EXPECT_EQ((std::vector<char>{ 'g', 'f' }), m_Calls.order);
    EXPECT_EQ((std::vector<int>{ 2, 2 }), m_Calls.codes);
}

// The list is freed after the destroy event; entries a callback removed meanwhile must not be freed twice.
TEST_F(EventListTest, Destruction_ACallbackRemovingItsOwnEntry_IsFreedOnce)
{
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RemoveSelf, &m_B);
    DestroySingleObject(m_Object);
    m_Object = nullptr;
    EXPECT_EQ((std::vector<char>{ 'r', 'f' }), m_Calls.order);

    // A block freed twice would come out of the pool twice.
    m_Object = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    int c = 0;
    m_Object->AddEvent(&RecordF, &m_A);
    m_Object->AddEvent(&RecordF, &m_B);
    m_Object->AddEvent(&RecordF, &c);
    EventEntry* head = m_Object->GetEventList();
    ASSERT_NE(nullptr, head);
    ASSERT_NE(nullptr, head->next);
    EXPECT_NE(head, head->next);
    EXPECT_NE(head, head->next->next);
    EXPECT_NE(head->next, head->next->next);
}
