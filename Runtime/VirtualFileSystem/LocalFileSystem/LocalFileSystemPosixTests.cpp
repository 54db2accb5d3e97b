#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemPosix.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class LocalFileSystemPosixTest : public FileSystemTestFixture
{
protected:
    // Writes text through an accessor opened with the permission, or reports the open failing.
    bool OpenAndWrite(const std::string& path, FilePermission permission, const std::string& text, int* lastError = nullptr)
    {
        FileAccessor accessor;
        const bool opened = accessor.Open(path.c_str(), permission);
        if (lastError != nullptr)
            *lastError = accessor.Entry().m_LastError;
        if (!opened)
            return false;
        uint64_t written = 0;
        return accessor.Write(text.size(), text.data(), written) && written == text.size() && accessor.Close();
    }
};

TEST(LocalFileSystemErrors, ErrnoMapsToFileSystemError)
{
    const struct { int error; int expected; } cases[] = {
        {0, kFileSystemErrorNone}, {EPERM, kFileSystemErrorAccessDenied}, {EACCES, kFileSystemErrorAccessDenied},
        {ENOENT, kFileSystemErrorNotFound}, {EXDEV, kFileSystemErrorDifferentDevice}, {EIO, kFileSystemErrorFailure},
        {ENOSPC, kFileSystemErrorFailure},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FileSystemErrorFromErrno(c.error)) << c.error;
}

TEST_F(LocalFileSystemPosixTest, EachPermissionMode_OpensAsStated)
{
    const std::string path = PathIn("file");
    int lastError = -1;
    EXPECT_FALSE(OpenAndWrite(path, kFilePermissionRead, "", &lastError));
    EXPECT_EQ(kFileSystemErrorNotFound, lastError);

    EXPECT_TRUE(OpenAndWrite(path, kFilePermissionWrite, "first"));  // creates
    EXPECT_TRUE(OpenAndWrite(path, kFilePermissionWrite, "2nd"));    // truncates
    EXPECT_EQ("2nd", ReadText(path));

    EXPECT_TRUE(OpenAndWrite(path, kFilePermissionReadWrite, "X"));  // existing: kept, written in place
    EXPECT_EQ("Xnd", ReadText(path));
    EXPECT_TRUE(OpenAndWrite(PathIn("created"), kFilePermissionReadWrite, "new"));  // missing: "w+b"
    EXPECT_EQ("new", ReadText(PathIn("created")));

    FileAccessor append;
    ASSERT_TRUE(append.Open(path.c_str(), kFilePermissionAppend));
    EXPECT_EQ(3u, append.Position());
    uint64_t written = 0;
    EXPECT_TRUE(append.Write(2, "!!", written));
    EXPECT_TRUE(append.Close());
    EXPECT_EQ("Xnd!!", ReadText(path));

    FileAccessor reader;
    ASSERT_TRUE(reader.Open(path.c_str(), kFilePermissionRead));
    EXPECT_FALSE(reader.Write(1, "z", written));
    EXPECT_NE(kFileSystemErrorNone, reader.Entry().m_LastError);
}

TEST_F(LocalFileSystemPosixTest, ReadAtEnd_CurrentReadIsFalseWithoutError_PositionalReadIsTrue)
{
    const std::string path = PathIn("short");
    WriteText(path, "abc");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFilePermissionRead));
    char buffer[8];
    uint64_t bytesRead = 0;
    EXPECT_TRUE(accessor.Read(8, buffer, bytesRead));
    EXPECT_EQ(3u, bytesRead);

    EXPECT_FALSE(accessor.Read(8, buffer, bytesRead));
    EXPECT_EQ(0u, bytesRead);
    EXPECT_EQ(kFileSystemErrorNone, accessor.Entry().m_LastError);

    EXPECT_TRUE(accessor.Read(3, 8, buffer, bytesRead));
    EXPECT_EQ(0u, bytesRead);
    EXPECT_TRUE(accessor.Read(1, 8, buffer, bytesRead));
    EXPECT_EQ(2u, bytesRead);
    EXPECT_EQ('b', buffer[0]);
}

TEST_F(LocalFileSystemPosixTest, PositionalReads_MixWithCurrentPositionReadsAndUnflushedWrites)
{
    const std::string path = PathIn("mixed");
    WriteText(path, "0123456789");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFilePermissionReadWrite));
    char buffer[4] = {};
    uint64_t count = 0;
    ASSERT_TRUE(accessor.Read(6, 2, buffer, count));
    EXPECT_EQ(8u, accessor.Position());
    ASSERT_TRUE(accessor.Read(2, buffer, count));  // continues after the positional read
    EXPECT_EQ("89", std::string(buffer, 2));

    ASSERT_TRUE(accessor.Seek(0, kFileOriginBegin));
    ASSERT_TRUE(accessor.Write(2, "ab", count));  // still in the stream's buffer
    ASSERT_TRUE(accessor.Read(0, 4, buffer, count));
    EXPECT_EQ("ab23", std::string(buffer, 4));
    ASSERT_TRUE(accessor.Write(1, "Z", count));  // at the position the read left
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ("ab23Z56789", ReadText(path));
}

TEST_F(LocalFileSystemPosixTest, Seek_FromEnd_CountsBackward)
{
    const std::string path = PathIn("seek");
    WriteText(path, "0123456789");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFilePermissionRead));
    ASSERT_TRUE(accessor.Seek(3, kFileOriginEnd));
    EXPECT_EQ(7u, accessor.Position());
    char buffer[3] = {};
    uint64_t count = 0;
    ASSERT_TRUE(accessor.Read(3, buffer, count));
    EXPECT_EQ("789", std::string(buffer, (size_t)count));
    ASSERT_TRUE(accessor.Seek(0, kFileOriginEnd));
    EXPECT_EQ(10u, accessor.Position());
}

TEST_F(LocalFileSystemPosixTest, PathQueries_SizeSetLengthFolderLinkAndTarget)
{
    const std::string path = PathIn("file");
    WriteText(path, "0123456789");
    FileSystemEntry file(path.c_str());
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsDir());
    EXPECT_EQ(10u, file.Size());
    EXPECT_TRUE(file.m_Handler->SetLength(file, 4));
    EXPECT_EQ(4u, file.Size());

    FileSystemEntry folder(m_Root.c_str());
    EXPECT_TRUE(folder.FolderExists());
    FileSystemEntry missing(PathIn("missing").c_str());
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(0u, missing.Size());

    ASSERT_EQ(0, symlink(path.c_str(), PathIn("link").c_str()));
    FileSystemEntry link(PathIn("link").c_str());
    EXPECT_TRUE(link.m_Handler->IsSymLink(link));
    FileSystemEntry target;
    EXPECT_TRUE(link.m_Handler->Target(link, target));
    EXPECT_EQ(path, target.Path());
    EXPECT_TRUE(file.m_Handler->Target(file, target));
    EXPECT_EQ(path, target.Path());

    std::string parent;
    FileEntryData raw;
    raw.SetPathText("a\\b/c//");
    EXPECT_TRUE(file.m_Handler->Parent(raw, parent));
    EXPECT_EQ("a/b", parent);
    raw.SetPathText("plain");
    EXPECT_FALSE(file.m_Handler->Parent(raw, parent));
}

TEST_F(LocalFileSystemPosixTest, ToAbsolute_AbsoluteHomeAndRelative)
{
    LocalFileSystemHandler* local = GetFileSystem()->LocalFileSystem();
    EXPECT_EQ("/abs/x", local->ToAbsolute("/abs/x"));
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        EXPECT_EQ(std::string(home) + "/docs", local->ToAbsolute("~/docs"));
    const std::string previous = local->SetCurrentDirectory(m_Root.c_str());
    EXPECT_EQ(m_Root + "/rel", local->ToAbsolute("rel"));

    // Relative paths reach the disk under the current folder, not the process's.
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open("relative.txt", kFilePermissionWrite));
    EXPECT_TRUE(accessor.Close());
    EXPECT_TRUE(ExistsOnDisk(PathIn("relative.txt")));
    FileSystemEntry relative("relative.txt");
    EXPECT_TRUE(relative.Exists());
    local->SetCurrentDirectory(previous.c_str());
}

TEST_F(LocalFileSystemPosixTest, Enumerate_FlagsDropTheStatedEntries)
{
    for (const char* file : {"visible", ".hidden", "backup~", "data.TMP"})
        WriteText(PathIn(file), "x");
    for (const char* folder : {"sub", ".hfolder", "CVS"})
        ASSERT_EQ(0, mkdir(PathIn(folder).c_str(), 0755));
    WriteText(PathIn("sub/inner"), "x");

    const struct { uint32_t flags; bool recursive; std::set<std::string> names; } cases[] = {
        {0, false, {"visible", ".hidden", "backup~", "data.TMP", "sub", ".hfolder", "CVS"}},
        {0, true, {"visible", ".hidden", "backup~", "data.TMP", "sub", ".hfolder", "CVS", "sub/inner"}},
        {kFileEnumerationSkipHiddenFiles, false, {"visible", "backup~", "data.TMP", "sub", ".hfolder", "CVS"}},
        {kFileEnumerationSkipHiddenFolders, false, {"visible", ".hidden", "backup~", "data.TMP", "sub", "CVS"}},
        {kFileEnumerationSkipVisibleFiles, false, {".hidden", "sub", ".hfolder", "CVS"}},
        {kFileEnumerationSkipVisibleFolders, true, {"visible", ".hidden", "backup~", "data.TMP", ".hfolder"}},
        {kFileEnumerationSkipIgnoredNames, false, {"visible", "data.TMP", "sub"}},
        {kFileEnumerationSkipTempFiles, false, {"visible", ".hidden", "backup~", "sub", ".hfolder", "CVS"}},
    };
    for (const auto& c : cases)
    {
        FileEntryInfoArray results(kMemDynamicArray);
        EXPECT_TRUE(GetFileSystem()->Enumerate(m_Root.c_str(), results, c.recursive, c.flags));
        std::set<std::string> names;
        for (size_t i = 0; i < results.size(); ++i)
            names.insert(std::string(results[i].path).substr(m_Root.size() + 1));
        EXPECT_EQ(c.names, names) << "flags " << c.flags;
    }
    FileEntryInfoArray none(kMemDynamicArray);
    EXPECT_FALSE(GetFileSystem()->Enumerate(PathIn("missing").c_str(), none, false, 0));
}

TEST_F(LocalFileSystemPosixTest, DeleteRecursive_RemovesChildrenFirst_ALinkToAFolderIsUnlinked)
{
    ASSERT_EQ(0, mkdir(PathIn("tree").c_str(), 0755));
    ASSERT_EQ(0, mkdir(PathIn("tree/sub").c_str(), 0755));
    WriteText(PathIn("tree/sub/file"), "x");
    ASSERT_EQ(0, mkdir(PathIn("kept").c_str(), 0755));
    WriteText(PathIn("kept/file"), "x");
    ASSERT_EQ(0, symlink(PathIn("kept").c_str(), PathIn("tree/link").c_str()));

    FileSystemEntry nonRecursive(PathIn("tree").c_str());
    EXPECT_FALSE(nonRecursive.Delete(false));  // not empty
    EXPECT_TRUE(nonRecursive.Delete(true));
    EXPECT_FALSE(ExistsOnDisk(PathIn("tree")));
    EXPECT_TRUE(ExistsOnDisk(PathIn("kept/file")));  // the link went, not what it points at
}

TEST_F(LocalFileSystemPosixTest, LockWithoutAccessor_IsReleasedWithTheEntry)
{
    const std::string path = PathIn("locked");
    WriteText(path, "x");
    FileSystemEntry probe(path.c_str());
    {
        FileSystemEntry holder(path.c_str());
        ASSERT_TRUE(holder.Lock(kFileLockExclusive));
        EXPECT_TRUE(probe.IsLocked());
        FileSystemEntry other(path.c_str());
        EXPECT_FALSE(other.Lock(kFileLockShared));  // non-blocking: refused while held
    }
    EXPECT_FALSE(probe.IsLocked());
    FileSystemEntry unlocker(path.c_str());
    EXPECT_FALSE(unlocker.Lock(kFileLockUnlock));  // nothing to unlock
}
