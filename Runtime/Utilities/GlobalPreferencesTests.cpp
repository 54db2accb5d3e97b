#include "Runtime/Utilities/GlobalPreferences.h"

#include <gtest/gtest.h>

#include "Platform/Preferences/UserDefaults.h"

namespace
{
    // The preferences in memory, so the tests leave no file behind.
    class GlobalPreferences : public ::testing::Test
    {
    protected:
        void SetUp() override { SetStandardUserDefaults(&m_Store); }
        void TearDown() override { SetStandardUserDefaults(nullptr); }
        UserDefaults m_Store;
    };
}

TEST_F(GlobalPreferences, BoolPreference_ReadsYesAndNoExactlyAndTheDefaultOtherwise)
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

TEST_F(GlobalPreferences, SetBoolPreference_StoresYesOrNoText)
{
    SetGlobalBoolPreference("GlobalPreferencesTest.flag", true);
    EXPECT_EQ("yes", GetGlobalPreference("GlobalPreferencesTest.flag"));
    SetGlobalBoolPreference("GlobalPreferencesTest.flag", false);
    EXPECT_EQ("no", GetGlobalPreference("GlobalPreferencesTest.flag"));
    EXPECT_FALSE(GetGlobalBoolPreference("GlobalPreferencesTest.flag", true));
    EXPECT_EQ("", GetGlobalPreference("GlobalPreferencesTest.missing"));
}

TEST_F(GlobalPreferences, CopyBuffer_HoldsTheLastText)
{
    SetCopyBuffer("first");
    SetCopyBuffer("second line\nwith break");
    EXPECT_EQ("second line\nwith break", GetCopyBuffer());
    SetCopyBuffer("");
    EXPECT_EQ("", GetCopyBuffer());
}
