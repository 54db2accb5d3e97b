#include "Runtime/Containers/sorted_vector.h"
#include "Runtime/Containers/vector_map.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(SortedVector, InsertOne_KeepsOrderAndRefusesEquivalents)
{
    sorted_vector<int> set;
    const int values[] = {5, 1, 3, 9, 7};
    for (int v : values)
        EXPECT_TRUE(set.insert_one(v).second);
    std::pair<sorted_vector<int>::iterator, bool> again = set.insert_one(3);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(3, *again.first);
    EXPECT_EQ((std::vector<int>{1, 3, 5, 7, 9}), std::vector<int>(set.begin(), set.end()));

    EXPECT_EQ(1u, set.count_one(7));
    EXPECT_EQ(0u, set.count_one(8));
    EXPECT_EQ(set.end(), set.find(0));
    EXPECT_EQ(set.end(), set.find(10));
    EXPECT_EQ(1u, set.erase_one(1));
    EXPECT_EQ(0u, set.erase_one(1));
    EXPECT_EQ((std::vector<int>{3, 5, 7, 9}), std::vector<int>(set.begin(), set.end()));
}

TEST(SortedVector, CustomCompare_OrdersDescending)
{
    sorted_vector<int, std::greater<int> > set;
    set.insert_one(1);
    set.insert_one(3);
    set.insert_one(2);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), std::vector<int>(set.begin(), set.end()));
    EXPECT_NE(set.end(), set.find(2));
}

TEST(VectorMap, PushUnsortedThenSort_KeepsFirstPushedDuplicate)
{
    vector_map<int, char> map;
    map.push_unsorted(3, 'a');
    map.push_unsorted(1, 'b');
    map.push_unsorted(3, 'c');
    map.sort_clear_duplicates();
    ASSERT_EQ(2u, map.size());
    EXPECT_EQ(1, map.begin()[0].first);
    EXPECT_EQ('b', map.begin()[0].second);
    EXPECT_EQ(3, map.begin()[1].first);
    EXPECT_EQ('a', map.begin()[1].second);
    EXPECT_EQ('a', map.find(3)->second);
}

TEST(VectorMap, FindOrInsert_InsertsDefaultInOrderOnce)
{
    vector_map<std::string, int> map;
    map.find_or_insert("m") = 1;
    map.find_or_insert("c") = 2;
    map.find_or_insert("x");
    map.find_or_insert("m") += 10;
    ASSERT_EQ(3u, map.size());
    EXPECT_EQ("c", map.begin()[0].first);
    EXPECT_EQ(11, map.find("m")->second);
    EXPECT_EQ(0, map.find("x")->second);
    EXPECT_FALSE(map.insert_one("c", 5).second);
    EXPECT_EQ(2, map.find("c")->second);
    EXPECT_EQ(1u, map.erase_one("c"));
    EXPECT_EQ(map.end(), map.find("c"));
    EXPECT_EQ(0u, map.count_one("c"));
}
