#include "Runtime/Utilities/GlobalPreferences.h"

#include <gtest/gtest.h>

TEST(GlobalPreferences, BoolPreference_ReadsYesAndNoExactlyAndTheDefaultOtherwise)
{
    const struct
    {
        const char* stored;  // null: nothing stored under the key
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"yes", false, true}, {"no", true, false}, {"Yes", false, false}, {"Yes", true, true},
        {"", true, true}, {"1", false, false}, {nullptr, true, true}, {nullptr, false, false},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        const std::string key = "GlobalPreferencesTest.bool." + std::to_string(index++);
        if (c.stored != nullptr)
            SetGlobalPreference(key, c.stored);
        EXPECT_EQ(c.expected, GetGlobalBoolPreference(key, c.defaultValue)) << key;
    }
}

TEST(GlobalPreferences, SetBoolPreference_StoresYesOrNoText)
{
    SetGlobalBoolPreference("GlobalPreferencesTest.flag", true);
    EXPECT_EQ("yes", GetGlobalPreference("GlobalPreferencesTest.flag"));
    SetGlobalBoolPreference("GlobalPreferencesTest.flag", false);
    EXPECT_EQ("no", GetGlobalPreference("GlobalPreferencesTest.flag"));
    EXPECT_FALSE(GetGlobalBoolPreference("GlobalPreferencesTest.flag", true));
    EXPECT_EQ("", GetGlobalPreference("GlobalPreferencesTest.missing"));
}

TEST(GlobalPreferences, CopyBuffer_HoldsTheLastText)
{
    SetCopyBuffer("first");
    SetCopyBuffer("second line\nwith break");
    EXPECT_EQ("second line\nwith break", GetCopyBuffer());
    SetCopyBuffer("");
    EXPECT_EQ("", GetCopyBuffer());
}
