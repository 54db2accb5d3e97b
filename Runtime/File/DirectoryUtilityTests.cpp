#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/File/DirectoryUtility.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Runtime/VirtualFileSystem/Testing/UnsupportedFileSystemHandler.h"

namespace
{
    // A mounted handler that keeps the folders it is asked to create in memory.
    class FolderHoldingHandler : public UnsupportedFileSystemHandler
    {
    public:
        using UnsupportedFileSystemHandler::UnsupportedFileSystemHandler;
        const char* Name() override { return "FolderHolding"; }
        bool IsDir(FileEntryData& entry) override { return m_Folders.count(entry.Path()) != 0; }
        bool Exists(FileEntryData& entry) override { return m_Folders.count(entry.Path()) != 0; }
        bool CreateAsDir(FileEntryData& entry) override { return m_Folders.insert(entry.Path()).second; }

        std::set<std::string> m_Folders;
    };

    class DirectoryUtilityTest : public FileSystemTestFixture {};
}

TEST_F(DirectoryUtilityTest, CreateDirectoryRecursive_AbsolutePath_CreatesEveryLevel)
{
    const std::string path = PathIn("a/b/c");
    EXPECT_TRUE(CreateDirectoryRecursive(path));
    EXPECT_TRUE(IsDirectoryCreated(PathIn("a/b")));
    EXPECT_TRUE(IsDirectoryCreated(path));
    EXPECT_TRUE(CreateDirectoryRecursive(path + "/"));  // already there
}

TEST_F(DirectoryUtilityTest, CreateDirectoryRecursive_RelativePath_CreatesInTheFileSystemsCurrentFolder)
{
    const std::string previous = GetFileSystem()->SetCurrentDirectory(m_Root.c_str());
    EXPECT_TRUE(CreateDirectoryRecursive("single"));
    EXPECT_TRUE(ExistsOnDisk(PathIn("single")));
    EXPECT_TRUE(CreateDirectoryRecursive("rel/x/y"));
    EXPECT_TRUE(ExistsOnDisk(PathIn("rel/x/y")));
    EXPECT_TRUE(CreateDirectoryRecursive(""));

    WriteText(PathIn("file"), "x");
    LogCapture capture;
    EXPECT_FALSE(CreateDirectoryRecursive("file/sub/deeper"));
    GetFileSystem()->SetCurrentDirectory(previous.c_str());
}

TEST_F(DirectoryUtilityTest, CreateDirectoryRecursive_FileInTheWay_Fails)
{
    WriteText(PathIn("file"), "x");
    LogCapture capture;
    EXPECT_FALSE(CreateDirectoryRecursive(PathIn("file")));
    EXPECT_FALSE(CreateDirectoryRecursive(PathIn("file/sub")));
    EXPECT_FALSE(IsDirectoryCreated(PathIn("file/sub")));
}

// The folders go through the handler chain, so a handler mounted over part of
// the disk creates them and the disk never sees them.
TEST_F(DirectoryUtilityTest, MountedHandler_CreatesTheFoldersItClaims)
{
    FolderHoldingHandler handler(PathIn("mounted").c_str());
    GetFileSystem()->MountHandler(&handler);
    EXPECT_TRUE(CreateDirectoryRecursive(PathIn("mounted/a/b")));
    const std::string unique = CreateUniqueTempDirectory(PathIn("mounted/a/cache-"), 1);
    GetFileSystem()->UnmountHandler(&handler);

    ASSERT_FALSE(unique.empty());
    EXPECT_EQ(std::set<std::string>({PathIn("mounted"), PathIn("mounted/a"), PathIn("mounted/a/b"), unique}), handler.m_Folders);
    EXPECT_FALSE(ExistsOnDisk(PathIn("mounted")));
}

TEST_F(DirectoryUtilityTest, CreateUniqueTempDirectory_CreatesGuidNamedFolder)
{
    const std::string base = PathIn("cache-");
    const std::string first = CreateUniqueTempDirectory(base, 3);
    const std::string second = CreateUniqueTempDirectory(base, 3);
    ASSERT_EQ(base.size() + 32, first.size());
    EXPECT_EQ(0u, first.find(base));
    EXPECT_TRUE(IsDirectoryCreated(first));
    EXPECT_NE(first, second);
}

TEST_F(DirectoryUtilityTest, CreateUniqueTempDirectory_EveryAttemptFails_WarnsAndReturnsEmpty)
{
    LogCapture capture;
    EXPECT_EQ("", CreateUniqueTempDirectory(PathIn("missing/"), 2));
    EXPECT_EQ(2u, capture.Count("Failed to create temporary cache directory '" + PathIn("missing/")));
    EXPECT_EQ(LogType_Warning, capture.Entries()[0].type);
}
