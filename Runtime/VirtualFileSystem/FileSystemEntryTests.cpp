#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    // A handler for one folder whose writes fail, recording whether the
    // target's backup existed while it was asked to write.
    class FailingWriteHandler : public PrefixLocalHandler
    {
    public:
        FailingWriteHandler(const std::string& prefix, std::string backup)
            : PrefixLocalHandler(prefix), m_Backup(std::move(backup)) {}
        bool Write(FileEntryData& entry, uint64_t, const void*, uint64_t& bytesWritten) override
        {
            struct stat info;
            backupSeenDuringCopy = stat(m_Backup.c_str(), &info) == 0;
            bytesWritten = 0;
            entry.m_LastError = kFileSystemErrorFailure;
            return false;
        }
        bool backupSeenDuringCopy = false;

    private:
        std::string m_Backup;
    };

    // The root's own handler whose rename reports a cross-device failure.
    class CrossDeviceHandler : public PrefixLocalHandler
    {
    public:
        using PrefixLocalHandler::PrefixLocalHandler;
        bool AtomicMove(FileEntryData& from, FileEntryData&) override
        {
            from.m_LastError = kFileSystemErrorDifferentDevice;
            return false;
        }
    };

    // Claims exactly one path, so that path's backup lies with another handler.
    class SinglePathHandler : public PrefixLocalHandler
    {
    public:
        explicit SinglePathHandler(std::string path) : PrefixLocalHandler(path), m_Path(std::move(path)) {}
        bool CanHandle(const char* path) override { return m_Path == path; }

    private:
        std::string m_Path;
    };
}

class FileSystemEntryTest : public FileSystemTestFixture {};

TEST_F(FileSystemEntryTest, LongPath_IsStoredCutAndTerminated)
{
    const std::string longPath(2000, 'a');
    FileSystemEntry entry(longPath.c_str());
    EXPECT_EQ((size_t)kMaxPathLength, strlen(entry.Path()));
    EXPECT_EQ('\0', entry.m_Path[kMaxPathLength]);
    EXPECT_EQ(std::string(kMaxPathLength, 'a'), entry.Path());

    FileSystemEntry copy(entry);
    EXPECT_EQ(std::string(entry.Path()), copy.Path());
    EXPECT_EQ(nullptr, copy.m_File);
}

TEST_F(FileSystemEntryTest, Filename_Table)
{
    struct Case { const char* path; const char* entryName; const char* handlerName; };
    // The entry turns '\\' into '/'; the local handler sees the raw text.
    const Case cases[] = {
        {"a/b/c.txt", "c.txt", "c.txt"},
        {"noseparator", "noseparator", "noseparator"},
        {"a/b\\c", "c", "b\\c"},
        {"a\\b", "b", "b"},
        {"folder/", "", ""},
        {"", "", ""},
    };
    LocalFileSystemHandler* local = GetFileSystem()->LocalFileSystem();
    for (const Case& c : cases)
    {
        FileSystemEntry entry(c.path);
        EXPECT_STREQ(c.entryName, entry.Filename()) << c.path;
        FileEntryData raw;
        raw.SetPathText(c.path);
        EXPECT_STREQ(c.handlerName, local->Filename(raw)) << c.path;
    }
}

TEST_F(FileSystemEntryTest, CopyTo_FolderTree_CopiesEveryFile)
{
    ASSERT_EQ(0, mkdir(PathIn("src").c_str(), 0755));
    ASSERT_EQ(0, mkdir(PathIn("src/sub").c_str(), 0755));
    WriteText(PathIn("src/a.txt"), "alpha");
    WriteText(PathIn("src/sub/b.txt"), std::string(200000, 'b'));  // several copy pieces
    WriteText(PathIn("src/empty"), "");

    FileSystemEntry source(PathIn("src").c_str());
    FileSystemEntry target(PathIn("dst").c_str());
    ASSERT_TRUE(source.CopyTo(target, kCopyMoveNone));
    EXPECT_EQ("alpha", ReadText(PathIn("dst/a.txt")));
    EXPECT_EQ(std::string(200000, 'b'), ReadText(PathIn("dst/sub/b.txt")));
    EXPECT_TRUE(ExistsOnDisk(PathIn("dst/empty")));
}

TEST_F(FileSystemEntryTest, CopyTo_BetweenHandlers_GoesThroughAccessors)
{
    PrefixLocalHandler other(PathIn("other"));
    GetFileSystem()->MountHandler(&other);
    const std::string content(70000, 'x');
    WriteText(PathIn("file"), content);
    ASSERT_EQ(0, mkdir(PathIn("other").c_str(), 0755));

    FileSystemEntry source(PathIn("file").c_str());
    FileSystemEntry target(PathIn("other/file").c_str());
    ASSERT_EQ(&other, target.m_Handler);
    EXPECT_TRUE(source.CopyTo(target, kCopyMoveNone));
    EXPECT_EQ(content, ReadText(PathIn("other/file")));
    GetFileSystem()->UnmountHandler(&other);
}

TEST_F(FileSystemEntryTest, Move_BetweenHandlers_FallsBackToCopyingWithError10)
{
    PrefixLocalHandler other(PathIn("other"));
    GetFileSystem()->MountHandler(&other);
    ASSERT_EQ(0, mkdir(PathIn("other").c_str(), 0755));
    WriteText(PathIn("file"), "moved");

    FileSystemEntry source(PathIn("file").c_str());
    FileSystemEntry target(PathIn("other/file").c_str());
    EXPECT_TRUE(source.Move(target, kCopyMoveNone));
    EXPECT_EQ(kFileSystemErrorDifferentDevice, source.LastError());
    EXPECT_EQ("moved", ReadText(PathIn("other/file")));
    EXPECT_FALSE(ExistsOnDisk(PathIn("file")));
    GetFileSystem()->UnmountHandler(&other);
}

TEST_F(FileSystemEntryTest, MoveFolderBetweenHandlers_CopiesThenRemovesTheSourceByWayOfTmp)
{
    PrefixLocalHandler other(PathIn("other"));
    GetFileSystem()->MountHandler(&other);
    ASSERT_EQ(0, mkdir(PathIn("other").c_str(), 0755));
    ASSERT_EQ(0, mkdir(PathIn("folder").c_str(), 0755));
    WriteText(PathIn("folder/a"), "a");

    FileSystemEntry source(PathIn("folder").c_str());
    FileSystemEntry target(PathIn("other/folder").c_str());
    EXPECT_TRUE(source.Move(target, kCopyMoveNone));
    EXPECT_EQ("a", ReadText(PathIn("other/folder/a")));
    EXPECT_FALSE(ExistsOnDisk(PathIn("folder")));
    EXPECT_FALSE(ExistsOnDisk(PathIn("folder.tmp")));
    GetFileSystem()->UnmountHandler(&other);
}

TEST_F(FileSystemEntryTest, Move_CrossDeviceRename_FallsBackToCopying)
{
    CrossDeviceHandler handler(m_Root);
    GetFileSystem()->MountHandler(&handler);
    ASSERT_EQ(0, mkdir(PathIn("folder").c_str(), 0755));
    WriteText(PathIn("folder/inner"), "tree");

    FileSystemEntry source(PathIn("folder").c_str());
    FileSystemEntry target(PathIn("moved").c_str());
    ASSERT_EQ(&handler, source.m_Handler);
    EXPECT_TRUE(source.Move(target, kCopyMoveNone));
    EXPECT_EQ("tree", ReadText(PathIn("moved/inner")));
    EXPECT_FALSE(ExistsOnDisk(PathIn("folder")));
    GetFileSystem()->UnmountHandler(&handler);
}

TEST_F(FileSystemEntryTest, MoveReplacingTarget_KeepsBackupUntilSuccess_RestoresItWhenTheCopyFails)
{
    ASSERT_EQ(0, mkdir(PathIn("dst").c_str(), 0755));
    const std::string targetPath = PathIn("dst/data");
    const std::string backupPath = targetPath + ".bak";
    FailingWriteHandler failing(PathIn("dst"), backupPath);
    GetFileSystem()->MountHandler(&failing);
    WriteText(PathIn("data"), "new contents");
    WriteText(targetPath, "old contents");

    LogCapture log;
    FileSystemEntry source(PathIn("data").c_str());
    FileSystemEntry target(targetPath.c_str());
    EXPECT_FALSE(source.Move(target, kMoveReplaceTarget));
    EXPECT_TRUE(failing.backupSeenDuringCopy);
    EXPECT_EQ("old contents", ReadText(targetPath));
    EXPECT_FALSE(ExistsOnDisk(backupPath));
    EXPECT_EQ("new contents", ReadText(PathIn("data")));
    EXPECT_FALSE(log.Contains("Error while rolling data back"));
    GetFileSystem()->UnmountHandler(&failing);

    // The same move through a working handler replaces the target and drops the backup.
    PrefixLocalHandler working(PathIn("dst"));
    GetFileSystem()->MountHandler(&working);
    FileSystemEntry source2(PathIn("data").c_str());
    FileSystemEntry target2(targetPath.c_str());
    EXPECT_TRUE(source2.Move(target2, kMoveReplaceTarget));
    EXPECT_EQ("new contents", ReadText(targetPath));
    EXPECT_FALSE(ExistsOnDisk(backupPath));
    EXPECT_FALSE(ExistsOnDisk(PathIn("data")));
    GetFileSystem()->UnmountHandler(&working);
}

TEST_F(FileSystemEntryTest, MoveReplacingTarget_BackupWithAnotherHandler_FailsWithError10BeforeCopying)
{
    const std::string targetPath = PathIn("target");
    SinglePathHandler handler(targetPath);
    GetFileSystem()->MountHandler(&handler);
    WriteText(PathIn("source"), "new");
    WriteText(targetPath, "old");

    FileSystemEntry source(PathIn("source").c_str());
    FileSystemEntry target(targetPath.c_str());
    EXPECT_FALSE(source.Move(target, kMoveReplaceTarget));
    EXPECT_EQ(kFileSystemErrorDifferentDevice, target.LastError());
    EXPECT_EQ("old", ReadText(targetPath));
    EXPECT_EQ("new", ReadText(PathIn("source")));
    GetFileSystem()->UnmountHandler(&handler);
}

TEST_F(FileSystemEntryTest, LockWithAccessor_HoldsTheFileUntilUnlocked)
{
    WriteText(PathIn("locked"), "content");
    FileSystemEntry entry(PathIn("locked").c_str());
    FileAccessor accessor;
    ASSERT_TRUE(entry.Lock(kFileLockExclusive, &accessor));
    FileSystemEntry probe(PathIn("locked").c_str());
    EXPECT_TRUE(probe.IsLocked());
    char buffer[7];
    uint64_t bytesRead = 0;
    EXPECT_TRUE(accessor.Read(0, sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(7u, bytesRead);

    FileSystemEntry folder(m_Root.c_str());
    EXPECT_TRUE(folder.IsLocked());  // a child in use
    EXPECT_TRUE(accessor.Close());
    EXPECT_FALSE(probe.IsLocked());
    EXPECT_FALSE(folder.IsLocked());
}
