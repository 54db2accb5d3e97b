#include "Platform/PropertyList/PropertyList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(PropertyList, DictionariesKeepInsertionOrder_SetReplaces_FindTakesStringKeysOnly)
{
    PropertyList dictionary = PropertyList::Dictionary();
    dictionary.Set("b", PropertyList::Integer(1));
    dictionary.Set(PropertyList::Integer(7), PropertyList::String("number key"));
    dictionary.Set("a", PropertyList::Integer(2));
    dictionary.Set("b", PropertyList::Integer(3));
    ASSERT_EQ(3u, dictionary.GetEntries().size());
    EXPECT_EQ("b", dictionary.GetEntries()[0].first.GetBytes());
    EXPECT_EQ(3, dictionary.Find("b")->GetIntValue());
    EXPECT_EQ(nullptr, dictionary.Find("7"));
    PropertyList copy = dictionary;
    EXPECT_EQ(dictionary, copy);
    copy.Set("a", PropertyList::Integer(4));
    EXPECT_NE(dictionary, copy);
}

TEST(PropertyList, Numbers_KeepTheirTypeCode_AndClampToInt)
{
    EXPECT_EQ("i", PropertyList::Integer(5).GetTypeCode());
    EXPECT_EQ("q", PropertyList::Integer(int64_t(1) << 40).GetTypeCode());
    EXPECT_EQ(INT_MAX, PropertyList::Integer(int64_t(1) << 40).GetIntValue());
    EXPECT_EQ(INT_MIN, PropertyList::Number("d", -1e300).GetIntValue());
    EXPECT_EQ(0, PropertyList::Number("d", NAN).GetIntValue());
    EXPECT_FALSE(PropertyList::Number("d", NAN).GetBoolValue());
    EXPECT_TRUE(PropertyList::Number("d", 0.5).GetBoolValue());
    EXPECT_FALSE(PropertyList::Boolean(false).GetBoolValue());
    EXPECT_EQ("c", PropertyList::Boolean(true).GetTypeCode());
}

TEST(PropertyList, CopyLimited_LeavesOutWhatLiesDeeper)
{
    PropertyList deep = PropertyList::String("leaf");
    for (int i = 0; i < 20; ++i)
    {
        PropertyList array = PropertyList::Array();
        array.Append(deep);
        deep = array;
    }
    EXPECT_EQ(21, deep.GetDepth());
    EXPECT_EQ(10, deep.CopyLimited(1, 10).GetDepth());
    EXPECT_EQ(deep, deep.CopyLimited(1, 21));
}
