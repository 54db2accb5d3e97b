#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class UserDefaultsFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/prefsXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            m_Path = m_Folder + "/Library/Preferences/" + kUserDefaultsFilename;
        }
        void TearDown() override
        {
            unlink(m_Path.c_str());
            rmdir((m_Folder + "/Library/Preferences").c_str());
            rmdir((m_Folder + "/Library").c_str());
            rmdir(m_Folder.c_str());
        }
        std::string Contents() const
        {
            std::ifstream file(m_Path, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        }
        void WriteContents(const std::string& bytes) const
        {
            std::ofstream file(m_Path, std::ios::binary | std::ios::trunc);
            file << bytes;
        }

        std::string m_Folder;
        std::string m_Path;
    };
}

TEST_F(UserDefaultsFile, EntriesKeepTheirTypeCodesThroughTheFile)
{
    {
        UserDefaults store(m_Path);
        EXPECT_EQ(0u, store.Count());
        store.SetInteger("int", -5);
        store.SetInteger("big", INT64_MIN);
        store.SetFloat("float", 0.1f);
        store.SetDouble("double", 0.1);
        store.SetBool("bool", true);
        store.SetString("text", std::string("two\nlines \0and a NUL", 20));
        store.SetString("key with spaces\n", "");
        ASSERT_TRUE(store.Synchronize());
        EXPECT_FALSE(access((m_Path + ".tmp").c_str(), F_OK) == 0);
    }
    UserDefaults store(m_Path);
    ASSERT_EQ(7u, store.Count());
    EXPECT_STREQ("q", store.ObjectForKey("int")->typeCode);
    EXPECT_EQ(-5, store.ObjectForKey("int")->integer);
    EXPECT_EQ(INT64_MIN, store.ObjectForKey("big")->integer);
    EXPECT_STREQ("f", store.ObjectForKey("float")->typeCode);
    EXPECT_EQ(0.1f, static_cast<float>(store.ObjectForKey("float")->real));
    EXPECT_STREQ("d", store.ObjectForKey("double")->typeCode);
    EXPECT_EQ(0.1, store.ObjectForKey("double")->real);
    EXPECT_STREQ("c", store.ObjectForKey("bool")->typeCode);
    EXPECT_EQ(1, store.ObjectForKey("bool")->integer);
    EXPECT_EQ(UserDefaultsValue::kString, store.ObjectForKey("text")->kind);
    EXPECT_EQ(std::string("two\nlines \0and a NUL", 20), store.ObjectForKey("text")->text);
    EXPECT_EQ("", store.ObjectForKey("key with spaces\n")->text);
    EXPECT_EQ(nullptr, store.ObjectForKey("missing"));
}

TEST_F(UserDefaultsFile, ADamagedFileStartsEmptyAndLogsOneError)
{
    {
        UserDefaults store(m_Path);
        store.SetInteger("a", 1);
        store.SetString("b", "hello");
        ASSERT_TRUE(store.Synchronize());
    }
    const std::string good = Contents();
    const std::string damaged[] = {
        good.substr(0, good.size() - 1),  // truncated inside the last entry
        good.substr(0, good.size() - 4),
        good.substr(0, 10),               // truncated inside the header
        "garbage\n",
        std::string("ZuvevUserDefaults 1\nq 1 a 3 1x2\n"),  // not a number
        std::string("ZuvevUserDefaults 1\nz 1 a 1 1\n"),    // unknown type code
        std::string("ZuvevUserDefaults 1\nq 99999999999 a 1 1\n"),
        std::string("ZuvevUserDefaults 1\n{ 1 a 6 1 k 9 \n"),       // a dictionary value past its field
        std::string("ZuvevUserDefaults 1\n{ 1 a 5 1 k 1\n"),        // a key without its value
        std::string(),
    };
    for (const std::string& bytes : damaged)
    {
        WriteContents(bytes);
        LogCapture log;
        UserDefaults store(m_Path);
        EXPECT_EQ(0u, store.Count()) << bytes;
        EXPECT_EQ(1u, log.Entries().size()) << bytes;
        EXPECT_TRUE(log.Contains(m_Path));
    }
}

TEST_F(UserDefaultsFile, ADictionaryOfStringsSurvivesTheFile_WithSeparatorsInItsTexts)
{
    const std::map<std::string, std::string> record = {
        {"Id", "7"}, {"Link", "https://a.example/x?y=1 2&z"}, {"Empty", ""}, {"Lines", "a\nb 3 c "}};
    {
        UserDefaults store(m_Path);
        store.SetDictionary("ad_7", record);
        store.SetDictionary("ad_8", {});
        store.SetString("s", "text");
        ASSERT_TRUE(store.Synchronize());
    }
    UserDefaults store(m_Path);
    std::map<std::string, std::string> read;
    ASSERT_TRUE(store.GetDictionary("ad_7", read));
    EXPECT_EQ(record, read);
    ASSERT_TRUE(store.GetDictionary("ad_8", read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(store.GetDictionary("s", read));       // a string is no dictionary
    EXPECT_FALSE(store.GetDictionary("missing", read));
    EXPECT_EQ(UserDefaultsValue::kDictionary, store.ObjectForKey("ad_7")->kind);
    store.SetString("ad_7", "replaced");
    EXPECT_FALSE(store.GetDictionary("ad_7", read));
}

TEST_F(UserDefaultsFile, AMissingFileIsAnEmptyStoreWithoutAnError)
{
    LogCapture log;
    UserDefaults store(m_Path);
    EXPECT_EQ(0u, store.Count());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UserDefaultsFile, SynchronizeThatCannotWriteLogsAndKeepsTheOldFile)
{
    {
        UserDefaults store(m_Path);
        store.SetInteger("a", 1);
        ASSERT_TRUE(store.Synchronize());
    }
    UserDefaults store(m_Path + "/cannot/be/a/file");
    store.SetInteger("a", 2);
    LogCapture log;
    EXPECT_FALSE(store.Synchronize());
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_EQ(1, UserDefaults(m_Path).ObjectForKey("a")->integer);
}

TEST(UserDefaults, TheInstalledStoreReplacesTheStandardOne)
{
    UserDefaults memory;
    SetStandardUserDefaults(&memory);
    EXPECT_EQ(&memory, &GetStandardUserDefaults());
    GetStandardUserDefaults().SetInteger("k", 3);
    EXPECT_TRUE(memory.Synchronize());
    EXPECT_EQ(3, memory.ObjectForKey("k")->integer);
    SetStandardUserDefaults(nullptr);
    EXPECT_NE(&memory, &GetStandardUserDefaults());
}
