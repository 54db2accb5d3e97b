#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/DirectoryUtility.h"
#include "Runtime/Utilities/FileSystemStandIn.h"

namespace
{
    // A fresh folder under the system temporary folder, and the current folder
    // moved into it for the relative cases; both undone afterwards.
    class DirectoryUtilityFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/DirectoryUtilityTestsXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Root = pattern;
            char cwd[4096];
            ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
            m_PreviousCwd = cwd;
            ASSERT_EQ(0, chdir(m_Root.c_str()));
        }

        void TearDown() override
        {
            EXPECT_EQ(0, chdir(m_PreviousCwd.c_str()));
            std::string command = "rm -rf '" + m_Root + "'";
            EXPECT_EQ(0, system(command.c_str()));
        }

        void WriteFile(const std::string& path)
        {
            FILE* file = fopen(path.c_str(), "w");
            ASSERT_NE(nullptr, file);
            fclose(file);
        }

        std::string m_Root;
        std::string m_PreviousCwd;
    };
}

TEST_F(DirectoryUtilityFixture, CreateDirectoryRecursive_AbsolutePath_CreatesEveryLevel)
{
    const std::string path = m_Root + "/a/b/c";
    EXPECT_TRUE(CreateDirectoryRecursive(path));
    EXPECT_TRUE(IsDirectoryCreated(m_Root + "/a/b"));
    EXPECT_TRUE(IsDirectoryCreated(path));
    EXPECT_TRUE(CreateDirectoryRecursive(path + "/"));  // already there
}

TEST_F(DirectoryUtilityFixture, CreateDirectoryRecursive_RelativePath_CreatesInCurrentFolder)
{
    EXPECT_TRUE(CreateDirectoryRecursive("single"));
    EXPECT_TRUE(IsDirectoryCreated(m_Root + "/single"));
    EXPECT_TRUE(CreateDirectoryRecursive("rel/x/y"));
    EXPECT_TRUE(IsDirectoryCreated(m_Root + "/rel/x/y"));
    EXPECT_TRUE(CreateDirectoryRecursive(""));
}

TEST_F(DirectoryUtilityFixture, CreateDirectoryRecursive_FileInTheWay_Fails)
{
    WriteFile(m_Root + "/file");
    LogCapture capture;
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file"));
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file/sub"));
    EXPECT_FALSE(CreateDirectoryRecursive("file/sub/deeper"));
    EXPECT_FALSE(IsDirectoryCreated(m_Root + "/file/sub"));
}

TEST_F(DirectoryUtilityFixture, CreateDirectory_Failure_PrintsReason)
{
    LogCapture capture;
    const std::string path = m_Root + "/missing/child";
    EXPECT_FALSE(CreateDirectory(path));
    EXPECT_EQ("CreateDirectory '" + path + "' failed: No such file or directory\n", capture.Text());
    WriteFile(m_Root + "/plain");
    EXPECT_FALSE(CreateDirectory(m_Root + "/plain"));  // an existing file is not a folder
    EXPECT_TRUE(CreateDirectory(m_Root));
}

TEST_F(DirectoryUtilityFixture, CreateUniqueTempDirectory_CreatesGuidNamedFolder)
{
    const std::string base = m_Root + "/cache-";
    const std::string first = CreateUniqueTempDirectory(base, 3);
    const std::string second = CreateUniqueTempDirectory(base, 3);
    ASSERT_EQ(base.size() + 32, first.size());
    EXPECT_EQ(0u, first.find(base));
    EXPECT_TRUE(IsDirectoryCreated(first));
    EXPECT_NE(first, second);
}

TEST_F(DirectoryUtilityFixture, CreateUniqueTempDirectory_EveryAttemptFails_WarnsAndReturnsEmpty)
{
    LogCapture capture;
    EXPECT_EQ("", CreateUniqueTempDirectory(m_Root + "/missing/", 2));
    EXPECT_EQ(2u, capture.Count("Failed to create temporary cache directory '" + m_Root + "/missing/"));
    EXPECT_EQ(LogType_Warning, capture.Entries()[0].type);
}

TEST(DateTime, UnixTimeToZuvevTime_SplitsSecondsWithoutEpochShift)
{
    DateTime time;
    UnixTimeToZuvevTime(0x0000123487654321LL, time);
    EXPECT_EQ(0x1234, time.highSeconds);
    EXPECT_EQ(0x87654321u, time.lowSeconds);
    EXPECT_EQ(0, time.fraction);
}
