#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Misc/WeakPtr.h"

namespace
{
    // Every entry's other side points back at it: nodes by index, lists by back index.
    void ExpectConsistent(const UserList& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const UserListBase::Entry& entry = list[i];
            if (entry.indexInOther < 0)
            {
                const UserListNode* node = static_cast<const UserListNode*>(entry.other);
                EXPECT_EQ(&list, node->GetList()) << i;
                EXPECT_EQ((int32_t)i, node->GetIndex()) << i;
            }
            else
            {
                const UserList* other = static_cast<const UserList*>(entry.other);
                ASSERT_LT((size_t)entry.indexInOther, other->size()) << i;
                EXPECT_EQ(&list, (*other)[entry.indexInOther].other) << i;
                EXPECT_EQ((int32_t)i, (*other)[entry.indexInOther].indexInOther) << i;
            }
        }
    }
}

TEST(UserList, AddUser_NodeInAnotherList_MovesItAndKeepsTheOldListsIndices)
{
    UserList a(nullptr), b(nullptr);
    UserListNode n0(nullptr), n1(nullptr), n2(nullptr);
    a.AddUser(n0);
    a.AddUser(n1);
    a.AddUser(n2);

    b.AddUser(n0);

    EXPECT_EQ(&b, n0.GetList());
    EXPECT_EQ(0, n0.GetIndex());
    ASSERT_EQ(2u, a.size());
    EXPECT_EQ(&n2, a[0].other);  // the last entry took the removed one's place
    EXPECT_EQ(0, n2.GetIndex());
    EXPECT_EQ(1, n1.GetIndex());
    ExpectConsistent(a);
    ExpectConsistent(b);
}

TEST(UserList, RemoveIndex_MiddleOfThree_MovesTheLastAndRepairsNodeOrBackIndex)
{
    // The last entry is a node in one case and a linked list in the other.
    for (bool lastIsList : { false, true })
    {
        UserList list(nullptr), first(nullptr), middle(nullptr), lastList(nullptr);
        UserListNode lastNode(nullptr);
        list.AddUser(first);
        list.AddUser(middle);
        if (lastIsList)
            list.AddUser(lastList);
        else
            list.AddUser(lastNode);

        list.RemoveIndex(1);
        ASSERT_EQ(2u, list.size());
        if (lastIsList)
        {
            EXPECT_EQ(&lastList, list[1].other);
            ASSERT_EQ(1u, lastList.size());
            EXPECT_EQ(1, lastList[0].indexInOther);
        }
        else
        {
            EXPECT_EQ(&lastNode, list[1].other);
            EXPECT_EQ(1, lastNode.GetIndex());
        }
        ExpectConsistent(list);
        // The removed side still holds its half until it is cleared itself.
        middle.RemoveIndex(0);
    }
}

TEST(UserList, Clear_LinkedLists_RemovesTheMatchingEntriesOnTheOtherSide)
{
    UserList a(nullptr), b(nullptr), c(nullptr);
    UserListNode node(nullptr);
    b.AddUser(c);
    a.AddUser(b);
    a.AddUser(node);
    a.AddUser(c);
    b.AddUser(a);  // a second link between the same two lists

    a.Clear();

    EXPECT_EQ(0u, a.size());
    EXPECT_FALSE(node.IsInList());
    EXPECT_EQ(-1, node.GetIndex());
    ASSERT_EQ(1u, b.size());
    EXPECT_EQ(&c, b[0].other);
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(&b, c[0].other);
    ExpectConsistent(b);
    ExpectConsistent(c);
}

TEST(UserList, Destruction_OfEitherSide_UnlinksTheOther)
{
    UserList list(nullptr);
    UserListNode kept(nullptr);
    list.AddUser(kept);
    {
        UserListNode node(nullptr);
        UserList linked(nullptr);
        list.AddUser(node);
        list.AddUser(linked);
    }
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(&kept, list[0].other);
    ExpectConsistent(list);
    {
        UserList owner(nullptr);
        UserListNode node(nullptr);
        owner.AddUser(node);
        owner.Clear();
        EXPECT_FALSE(node.IsInList());
    }
}

TEST(UserList, SendMessage_ReachesEveryEntryStillRegisteredOnceWhateverTheReceiversRemove)
{
    EnsureObjectLifecycleInitialized();
    // Users 0 to 2 are nodes, user 3 a linked list; each is owned by a 2D body
    // that logs its user's number and the message data it got, then runs the
    // row's action for that user.
    enum { kUsers = 4 };
    Object* bodies[kUsers];
    for (Object*& body : bodies)
        body = Object::Produce(Rigidbody2D::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);

    struct Row
    {
        const char* what;
        std::function<void(int user, UserList& list, UserListNode** nodes, UserList& linked)> action;
        std::vector<std::string> expected;
    } rows[] = {
        { "nobody removes anything", nullptr, { "3:7", "2:7", "1:7", "0:7" } },
        { "each removes itself",
          [](int user, UserList&, UserListNode** nodes, UserList& linked) { user == 3 ? linked.Clear() : nodes[user]->Clear(); },
          { "3:7", "2:7", "1:7", "0:7" } },
        { "one removes a user still waiting",
          [](int user, UserList&, UserListNode** nodes, UserList&) { if (user == 2) nodes[0]->Clear(); },
          { "3:7", "2:7", "1:7" } },
        { "one removes itself and the next waiting user",
          [](int user, UserList&, UserListNode** nodes, UserList&) { if (user == 2) { nodes[2]->Clear(); nodes[1]->Clear(); } },
          { "3:7", "2:7", "0:7" } },
        { "one removes a user already reached",
          [](int user, UserList&, UserListNode**, UserList& linked) { if (user == 1) linked.Clear(); },
          { "3:7", "2:7", "1:7", "0:7" } },
        { "the first clears the list",
          [](int user, UserList& list, UserListNode**, UserList&) { if (user == 3) list.Clear(); },
          { "3:7" } },
        { "one adds a user",
          [](int user, UserList& list, UserListNode** nodes, UserList&) { if (user == 2) list.AddUser(*nodes[2]); },
          { "3:7", "2:7", "1:7", "0:7" } },
    };
    for (Row& row : rows)
    {
        UserList list(nullptr);
        UserListNode n0(bodies[0]), n1(bodies[1]), n2(bodies[2]);
        UserListNode* nodes[] = { &n0, &n1, &n2 };
        UserList linked(bodies[3]);
        list.AddUser(n0);
        list.AddUser(n1);
        list.AddUser(n2);
        list.AddUser(linked);

        std::vector<std::string> received;
        DidModifyMotionReceiver() = [&](Object& receiver, MessageData& data) {
            const int user = (int)(std::find(bodies, bodies + kUsers, &receiver) - bodies);
            received.push_back(std::to_string(user) + ":" + std::to_string(data.GetInt()));
            if (row.action)
                row.action(user, list, nodes, linked);
        };
        MessageData data = MessageData::Int(7);
        list.SendMessage(kDidModifyMotion, data);
        EXPECT_EQ(row.expected, received) << row.what;
        ExpectConsistent(list);

        // Afterwards the list walks as usual, and the form without data sends empty data.
        row.action = nullptr;
        received.clear();
        list.SendMessage(kDidModifyMotion);
        EXPECT_EQ(list.size(), received.size()) << row.what;
        EXPECT_TRUE(std::all_of(received.begin(), received.end(), [](const std::string& t) { return t.substr(1) == ":0"; }))
            << row.what;
    }
    DidModifyMotionReceiver() = nullptr;
    for (Object* body : bodies)
        DestroySingleObject(body);
}

namespace
{
    struct Observed
    {
        int value = 7;
    };

    int gDestroyedBlocks = 0;
    struct CountedBlock : WeakPtrSharedDataOf<Observed>
    {
        using WeakPtrSharedDataOf<Observed>::WeakPtrSharedDataOf;
        ~CountedBlock() override { ++gDestroyedBlocks; }
    };
}

TEST(WeakPtr, ReferencesReleasedOnOtherThreads_LastReleaseFreesTheBlock)
{
    Observed observed;
    gDestroyedBlocks = 0;
    WeakPtrSharedDataOf<Observed>* data = ZUVEV_NEW(CountedBlock, kMemDefault)(&observed, kMemDefault);
    EXPECT_EQ(1, data->GetRefCount());

    const int kThreads = 4;
    const int kCopies = 2000;
    {
        WeakPtr<Observed> shared(data);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([shared]() {
                for (int i = 0; i < kCopies; ++i)
                {
                    WeakPtr<Observed> copy(shared);
                    WeakPtr<Observed> moved(std::move(copy));
                    (void)moved.Get();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(2, data->GetRefCount());
        EXPECT_EQ(&observed, shared.Get());
        EXPECT_EQ(&observed, data->GetRawPtr());

        data->Clear();  // the object died
        EXPECT_EQ(nullptr, shared.Get());
        EXPECT_EQ(nullptr, data->GetRawPtr());

        // The owner's reference goes away on another thread; the weak pointer keeps the block.
        std::thread([data]() { data->Release(); }).join();
        EXPECT_EQ(1, data->GetRefCount());
        EXPECT_EQ(0, gDestroyedBlocks);
    }
    EXPECT_EQ(1, gDestroyedBlocks);
}
