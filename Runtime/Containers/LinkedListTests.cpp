#include "Runtime/Containers/LinkedList.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{
    struct Owner
    {
        explicit Owner(int v) : value(v), node(this) {}
        int value;
        ListNode<Owner> node;
    };
    typedef List<ListNode<Owner> > OwnerList;

    std::vector<int> Walk(OwnerList& list)
    {
        std::vector<int> values;
        for (OwnerList::iterator it = list.begin(); it != list.end(); ++it)
            values.push_back(it->GetData()->value);
        return values;
    }

    // Both directions must agree, or a link was left dangling.
    std::vector<int> WalkBackwards(OwnerList& list)
    {
        std::vector<int> values;
        for (const ListElement* e = list.root().GetPrev(); e != &list.root(); e = e->GetPrev())
            values.insert(values.begin(), static_cast<const ListNode<Owner>*>(e)->GetData()->value);
        return values;
    }
}

TEST(LinkedList, NewList_IsEmptyAndRootLinksToItself)
{
    OwnerList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(&list.root(), list.root().GetNext());
    EXPECT_EQ(&list.root(), list.root().GetPrev());

    Owner a(1);
    EXPECT_FALSE(a.node.IsInList());
    list.push_front(a.node);
    EXPECT_TRUE(a.node.IsInList());
    EXPECT_EQ(&a.node, list.root().GetNext());
    EXPECT_EQ(&a.node, list.root().GetPrev());
    a.node.RemoveFromList();
    EXPECT_TRUE(list.empty());
}

TEST(LinkedList, PushBackAndFront_MoveNodesWithinAndBetweenLists)
{
    Owner a(1), b(2), c(3);
    OwnerList list, other;
    list.push_back(a.node);
    list.push_back(b.node);
    list.push_back(c.node);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Walk(list));

    list.push_back(a.node);
    list.push_back(a.node);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), Walk(list));
    EXPECT_EQ(Walk(list), WalkBackwards(list));

    list.push_front(a.node);
    list.push_front(a.node);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Walk(list));

    other.push_back(b.node);
    EXPECT_EQ((std::vector<int>{1, 3}), Walk(list));
    EXPECT_EQ(Walk(list), WalkBackwards(list));
    EXPECT_EQ((std::vector<int>{2}), Walk(other));
    other.push_front(c.node);
    EXPECT_EQ((std::vector<int>{3, 2}), Walk(other));
    EXPECT_EQ(Walk(other), WalkBackwards(other));
    EXPECT_EQ(1u, list.size_slow());

    b.node.RemoveFromList();
    b.node.RemoveFromList();  // unlinked: nothing
    EXPECT_FALSE(b.node.IsInList());
    EXPECT_EQ(nullptr, b.node.GetNext());
    EXPECT_EQ((std::vector<int>{3}), Walk(other));
    a.node.RemoveFromList();
    c.node.RemoveFromList();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(other.empty());
}
