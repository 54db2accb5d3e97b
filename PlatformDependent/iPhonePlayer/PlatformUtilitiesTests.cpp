#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Platform/Device/PlatformDevice.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"

TEST(PlatformUtilities, Reachability_MapsThePlatformFlags)
{
    const struct
    {
        uint32_t flags;
        NetworkReachability expected;
    } cases[] = {
        {0, kNotReachable},
        {2, kReachableViaLocalAreaNetwork},
        {2 | 4, kNotReachable},
        {2 | 4 | 0x40000, kReachableViaCarrierDataNetwork},
        {2 | 0x40000, kReachableViaCarrierDataNetwork},
        {4 | 0x40000, kNotReachable},
    };
    for (const auto& c : cases)
    {
        SetReachabilityFlags(c.flags);
        EXPECT_EQ(c.expected, GetInternetReachability()) << std::hex << c.flags;
    }
    SetReachabilityFlags(2);
    SetReachabilityFlagsReadable(false);
    EXPECT_EQ(kNotReachable, GetInternetReachability());
    SetReachabilityFlagsReadable(true);
    ResetReachabilityFlags();
    EXPECT_EQ(kNotReachable, GetInternetReachability());  // this machine's default
}

TEST(PlatformUtilities, IdleTimer_IsTheNegationOfTheDisabledProperty)
{
    EXPECT_TRUE(IsIdleTimerEnabled());
    SetIdleTimerEnabled(false);
    EXPECT_TRUE(GetIdleTimerDisabled());
    EXPECT_FALSE(IsIdleTimerEnabled());
    SetIdleTimerEnabled(true);
    EXPECT_FALSE(GetIdleTimerDisabled());
}

TEST(PlatformUtilities, ComputeMD5Hash_GoesThroughTheDigestLayer)
{
    uint8_t digest[16];
    EXPECT_TRUE(ComputeMD5Hash("abc", 3, digest));
    char text[33];
    for (int i = 0; i < 16; ++i)
        snprintf(text + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", text);
}

TEST(PlatformUtilities, MakeString_IsEmptyForNullAndInvalidUTF8)
{
    EXPECT_EQ("", MakeString(nullptr));
    EXPECT_EQ("", MakeString(""));
    EXPECT_EQ("plain", MakeString("plain"));
    EXPECT_EQ("gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", MakeString("gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80"));
    for (const char* invalid : {"\xff", "a\xc3", "\xc3(", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                "\xe2\x82", "\x80"})
        EXPECT_EQ("", MakeString(invalid)) << invalid;
}

TEST(PlatformUtilities, TheDictionaryConversions_StoreNativeStrings_AndReplaceAKeyThatIsThere)
{
    EXPECT_EQ("gr\xc3\xbc\xc3\x9f", CreateCppStringFromNSString("gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ("", CreateCppStringFromNSString(nullptr));

    PropertyList dictionary = CreateDictWithCapacity(4);
    ASSERT_TRUE(dictionary.Is(PropertyList::kDictionary));
    EXPECT_TRUE(dictionary.GetEntries().empty());
    AddKeyValuePair(dictionary, "name", "Egg");
    AddKeyValuePair(dictionary, "score", "12");
    AddKeyValuePair(dictionary, "name", "Car");
    AddKeyValuePair(dictionary, "bad", "\xff");
    ASSERT_EQ(3u, dictionary.GetEntries().size());
    EXPECT_EQ(PropertyList::String("Car"), *dictionary.Find("name"));
    EXPECT_EQ(PropertyList::String("12"), *dictionary.Find("score"));
    EXPECT_EQ(PropertyList::String(""), *dictionary.Find("bad"));

    PropertyList array = PropertyList::Array();
    AddKeyValuePair(array, "key", "value");
    EXPECT_EQ(PropertyList::Array(), array);
}
