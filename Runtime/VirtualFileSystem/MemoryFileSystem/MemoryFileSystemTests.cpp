#include <gtest/gtest.h>

#include <string>

#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

namespace
{
    class MemoryFileSystemTest : public ::testing::Test
    {
    protected:
        MemoryFileSystemTest() : m_Handler("mem:/") {}

        FileEntryData Entry(const char* path)
        {
            FileEntryData entry;
            entry.SetPathText(path);
            m_Handler.InitializeFileEntry(entry);
            return entry;
        }

        bool WriteFile(const char* path, const std::string& text)
        {
            FileEntryData entry = Entry(path);
            uint64_t written = 0;
            if (!m_Handler.Open(entry, kFilePermissionWrite, kFileAutoBehaviorNone))
                return false;
            const bool ok = m_Handler.Write(entry, text.size(), text.data(), written) && written == text.size();
            return m_Handler.Close(entry) && ok;
        }

        std::string ReadFile(const char* path)
        {
            FileEntryData entry = Entry(path);
            if (!m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone))
                return "<closed>";
            std::string text(m_Handler.Size(entry), '\0');
            uint64_t read = 0;
            m_Handler.Read(entry, 0, text.size(), &text[0], read);
            m_Handler.Close(entry);
            return text;
        }

        MemoryFileSystem m_Handler;
    };
}

TEST_F(MemoryFileSystemTest, CanHandle_ClaimsOnlyPathsThatBeginWithThePrefix)
{
    EXPECT_TRUE(m_Handler.CanHandle("mem:/a"));
    EXPECT_FALSE(m_Handler.CanHandle("/data/mem:/a"));
    EXPECT_FALSE(m_Handler.CanHandle("a"));
    EXPECT_EQ("mem:/file", m_Handler.ToAbsolute("file"));
}

TEST_F(MemoryFileSystemTest, PathsThatDifferOnlyInCaseNameTheSameFile)
{
    ASSERT_TRUE(WriteFile("mem:/Folder/File.TXT", "hello"));
    EXPECT_EQ("hello", ReadFile("mem:/folder/file.txt"));
    FileEntryData entry = Entry("mem:/FOLDER/FILE.txt");
    EXPECT_TRUE(m_Handler.Exists(entry));
    EXPECT_EQ(5u, m_Handler.Size(entry));
}

TEST_F(MemoryFileSystemTest, Open_ReadingRefusedWhileWritingButWritingAllowedWhileReading)
{
    ASSERT_TRUE(WriteFile("mem:/f", "abc"));
    FileEntryData writer = Entry("mem:/f");
    ASSERT_TRUE(m_Handler.Open(writer, kFilePermissionReadWrite, kFileAutoBehaviorNone));
    EXPECT_TRUE(m_Handler.IsLocked(writer));
    FileEntryData reader = Entry("mem:/f");
    EXPECT_FALSE(m_Handler.Open(reader, kFilePermissionRead, kFileAutoBehaviorNone));
    ASSERT_TRUE(m_Handler.Close(writer));
    EXPECT_FALSE(m_Handler.IsLocked(writer));

    ASSERT_TRUE(m_Handler.Open(reader, kFilePermissionRead, kFileAutoBehaviorNone));
    ASSERT_TRUE(m_Handler.Open(writer, kFilePermissionAppend, kFileAutoBehaviorNone));
    EXPECT_EQ(3u, m_Handler.Position(writer));
    uint64_t written = 0;
    ASSERT_TRUE(m_Handler.Write(writer, 1, "d", written));
    ASSERT_TRUE(m_Handler.Close(writer));
    EXPECT_TRUE(m_Handler.IsLocked(writer));  // the reader still shares the data
    ASSERT_TRUE(m_Handler.Close(reader));
    EXPECT_FALSE(m_Handler.IsLocked(writer));
    EXPECT_EQ("abcd", ReadFile("mem:/f"));

    FileEntryData missing = Entry("mem:/missing");
    EXPECT_FALSE(m_Handler.Open(missing, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_FALSE(m_Handler.Close(missing));
}

TEST_F(MemoryFileSystemTest, Delete_RecursiveKeepsASiblingWhoseKeyMerelyBeginsWithTheFolder)
{
    FileEntryData folder = Entry("mem:/a");
    ASSERT_TRUE(m_Handler.CreateAsDir(folder));
    EXPECT_FALSE(m_Handler.CreateAsDir(folder));
    ASSERT_TRUE(WriteFile("mem:/a/one", "1"));
    ASSERT_TRUE(WriteFile("mem:/ab", "2"));

    EXPECT_FALSE(m_Handler.Delete(folder, false));
    EXPECT_EQ("1", ReadFile("mem:/a/one"));
    EXPECT_TRUE(m_Handler.Delete(folder, true));
    EXPECT_FALSE(m_Handler.Exists(folder));
    FileEntryData child = Entry("mem:/a/one");
    EXPECT_FALSE(m_Handler.Exists(child));
    EXPECT_EQ("2", ReadFile("mem:/ab"));
    FileEntryData root = Entry("mem:/");
    EXPECT_FALSE(m_Handler.Delete(root, true));
}

TEST_F(MemoryFileSystemTest, AtomicMove_TargetTakesOverTheDataAndFoldersDoNotMove)
{
    ASSERT_TRUE(WriteFile("mem:/from", "moved"));
    ASSERT_TRUE(WriteFile("mem:/to", "old"));
    FileEntryData from = Entry("mem:/from");
    FileEntryData to = Entry("mem:/to");
    ASSERT_TRUE(m_Handler.AtomicMove(from, to));
    EXPECT_FALSE(m_Handler.Exists(from));
    EXPECT_EQ("moved", ReadFile("mem:/to"));

    FileEntryData folder = Entry("mem:/dir");
    ASSERT_TRUE(m_Handler.CreateAsDir(folder));
    FileEntryData target = Entry("mem:/dir2");
    EXPECT_FALSE(m_Handler.AtomicMove(folder, target));
    EXPECT_FALSE(m_Handler.AtomicMove(to, folder));
}

TEST_F(MemoryFileSystemTest, Enumerate_ListsChildrenUnderTheFolderWithAbsolutePaths)
{
    FileEntryData folder = Entry("mem:/d");
    ASSERT_TRUE(m_Handler.CreateAsDir(folder));
    ASSERT_TRUE(WriteFile("mem:/d/x", "1"));
    FileEntryData sub = Entry("mem:/d/sub");
    ASSERT_TRUE(m_Handler.CreateAsDir(sub));
    ASSERT_TRUE(WriteFile("mem:/d/sub/y", "2"));

    FileEntryInfoArray flat;
    ASSERT_TRUE(m_Handler.Enumerate("mem:/d", flat, false, nullptr, 0));
    ASSERT_EQ(2u, flat.size());
    EXPECT_STREQ("mem:/d/sub", flat[0].path);
    EXPECT_TRUE(flat[0].isFolder);
    EXPECT_STREQ("mem:/d/x", flat[1].path);
    EXPECT_FALSE(flat[1].isFolder);

    FileEntryInfoArray deep;
    ASSERT_TRUE(m_Handler.Enumerate("mem:/d", deep, true, nullptr, 0));
    EXPECT_EQ(3u, deep.size());
    FileEntryInfoArray none;
    EXPECT_FALSE(m_Handler.Enumerate("mem:/nothing", none, true, nullptr, 0));
}

TEST(MemoryFileSystemMounted, PathsUnderMemReachItThroughTheFileSystem)
{
    FileSystem::Start();
    GetFileSystem()->MountMemoryFileSystem();
    {
        FileAccessor writer;
        ASSERT_TRUE(writer.Open("mem:/Cache/Entry.bin", kFilePermissionWrite));
        uint64_t written = 0;
        ASSERT_TRUE(writer.Write(5, "bytes", written));
        ASSERT_TRUE(writer.Close());
        FileSystemEntry entry("mem:/cache/entry.bin");
        EXPECT_TRUE(entry.Exists());
        EXPECT_EQ(5u, entry.Size());
        EXPECT_TRUE(entry.Delete(false));
        EXPECT_FALSE(entry.Exists());
    }
    FileSystem::Shutdown();
}
