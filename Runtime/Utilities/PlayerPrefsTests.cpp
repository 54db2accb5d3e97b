#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    class PlayerPrefsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SetStandardUserDefaults(&m_Store); }
        void TearDown() override { SetStandardUserDefaults(nullptr); }
        UserDefaults m_Store;
    };
}

TEST_F(PlayerPrefsTest, AtAndUnderscoreNameOneEntry)
{
    EXPECT_TRUE(PlayerPrefs::SetInt("player@level@2", 12));
    EXPECT_EQ(12, PlayerPrefs::GetInt("player_level_2", 0));
    EXPECT_TRUE(PlayerPrefs::HasKey("player@level@2"));
    EXPECT_TRUE(PlayerPrefs::HasKey("player_level_2"));
    EXPECT_EQ(1u, m_Store.Count());
    EXPECT_NE(nullptr, m_Store.ObjectForKey("player_level_2"));
    PlayerPrefs::DeleteKey("player_level@2");
    EXPECT_FALSE(PlayerPrefs::HasKey("player@level@2"));
}

TEST_F(PlayerPrefsTest, AValueReadsBackOnlyAsItsOwnKind)
{
    EXPECT_TRUE(PlayerPrefs::SetFloat("f", 1.5f));
    EXPECT_TRUE(PlayerPrefs::SetInt("i", 3));
    EXPECT_TRUE(PlayerPrefs::SetString("s", "12"));
    EXPECT_EQ(7, PlayerPrefs::GetInt("f", 7));
    EXPECT_EQ(1.5f, PlayerPrefs::GetFloat("f", 0.0f));
    EXPECT_EQ(0.25f, PlayerPrefs::GetFloat("i", 0.25f));
    EXPECT_EQ(3, PlayerPrefs::GetInt("i", 0));
    EXPECT_EQ(9, PlayerPrefs::GetInt("s", 9));
    EXPECT_EQ(2.5f, PlayerPrefs::GetFloat("s", 2.5f));
    EXPECT_EQ("x", PlayerPrefs::GetString("i", "x"));
    EXPECT_EQ("12", PlayerPrefs::GetString("s", "x"));

    // Entries other code wrote: a boolean reads as 0 or 1, a double as a float.
    m_Store.SetBool("b", true);
    m_Store.SetDouble("d", 0.75);
    EXPECT_EQ(1, PlayerPrefs::GetInt("b", 5));
    EXPECT_EQ(0.75f, PlayerPrefs::GetFloat("d", 0.0f));
    EXPECT_EQ(5, PlayerPrefs::GetInt("d", 5));
}

TEST_F(PlayerPrefsTest, IntegersRoundTripWithTheirSign)
{
    for (int value : {-5, 0, 2147483647, -2147483647 - 1})
    {
        PlayerPrefs::SetInt("n", value);
        EXPECT_EQ(value, PlayerPrefs::GetInt("n", 1));
    }
}

TEST_F(PlayerPrefsTest, GetStringOfAnAbsentKeyIsACopyOfTheDefault)
{
    EXPECT_EQ("fallback", PlayerPrefs::GetString("absent", "fallback"));
    EXPECT_EQ("", PlayerPrefs::GetString("absent", ""));
    EXPECT_EQ("", PlayerPrefs::GetString("absent"));
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, DeleteAllRemovesEveryKey)
{
    for (int i = 0; i < 50; ++i)
        PlayerPrefs::SetInt("k" + std::to_string(i), i);
    PlayerPrefs::SetString("name", "value");
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(0u, m_Store.Count());
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(PlayerPrefs::HasKey("k" + std::to_string(i)));
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, GlobalBoolPreferencesStoreYesAndNo)
{
    SetGlobalBoolPreference("StatsDone", true);
    EXPECT_EQ("yes", PlayerPrefs::GetString("StatsDone"));
    EXPECT_TRUE(GetGlobalBoolPreference("StatsDone", false));
    SetGlobalBoolPreference("StatsDone", false);
    EXPECT_EQ("no", PlayerPrefs::GetString("StatsDone"));
    EXPECT_FALSE(GetGlobalBoolPreference("StatsDone", true));
}

TEST(PlayerPrefs, ValuesSurviveSyncAndReopeningTheApplicationsStore)
{
    char root[] = "/tmp/playerprefsXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    const std::string path = std::string(ZuvevLibraryDir()) + "/Preferences/" + kUserDefaultsFilename;
    {
        UserDefaults store(path);
        SetStandardUserDefaults(&store);
        PlayerPrefs::SetInt("score", -5);
        PlayerPrefs::SetFloat("volume", 0.8f);
        PlayerPrefs::SetString("name@1", "Ada");
        PlayerPrefs::Sync();
    }
    {
        LogCapture log;
        UserDefaults store(path);
        SetStandardUserDefaults(&store);
        EXPECT_EQ(-5, PlayerPrefs::GetInt("score", 0));
        EXPECT_EQ(0.8f, PlayerPrefs::GetFloat("volume", 0.0f));
        EXPECT_EQ("Ada", PlayerPrefs::GetString("name_1"));
        EXPECT_TRUE(log.Entries().empty());
    }
    {
        // A truncated file: the store starts empty with one error.
        truncate(path.c_str(), 30);
        LogCapture log;
        UserDefaults store(path);
        SetStandardUserDefaults(&store);
        EXPECT_FALSE(PlayerPrefs::HasKey("score"));
        EXPECT_EQ(1u, log.Entries().size());
    }
    SetStandardUserDefaults(nullptr);
    unlink(path.c_str());
    rmdir((std::string(ZuvevLibraryDir()) + "/Preferences").c_str());
    rmdir(ZuvevLibraryDir());
    rmdir(root);
    SetPlatformFoldersRoot(nullptr);
}
