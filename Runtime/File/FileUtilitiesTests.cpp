#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/File/FileUtilities.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class FileUtilitiesTest : public FileSystemTestFixture {};

TEST_F(FileUtilitiesTest, WholeFileWriteAndRead_RoundTrip)
{
    const std::string path = PathIn("whole");
    const std::string content("binary\0data", 11);
    EXPECT_TRUE(WriteBytesToFile(content.data(), content.size(), path));
    EXPECT_EQ(11u, GetFileLength(path));
    std::string read;
    EXPECT_TRUE(ReadStringFromFile(&read, path));
    EXPECT_EQ(content, read);

    char part[4] = {};
    EXPECT_TRUE(ReadFromFile(path, part, 7, 4));
    EXPECT_EQ("data", std::string(part, 4));

    EXPECT_TRUE(WriteBytesToFile("", 0, PathIn("empty")));
    EXPECT_TRUE(ReadStringFromFile(&read, PathIn("empty")));
    EXPECT_EQ("", read);

    read = "stale";
    EXPECT_FALSE(ReadStringFromFile(&read, PathIn("missing")));
    EXPECT_EQ("", read);
    EXPECT_FALSE(ReadFromFile(PathIn("missing"), part, 0, 1));
}

TEST_F(FileUtilitiesTest, PathQueries_FileFolderAndMissing)
{
    WriteText(PathIn("file"), "x");
    const struct { std::string path; bool file; bool folder; } cases[] = {
        {PathIn("file"), true, false},
        {m_Root, false, true},
        {PathIn("missing"), false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.file, IsFileCreated(c.path)) << c.path;
        EXPECT_EQ(c.folder, IsDirectoryCreated(c.path)) << c.path;
    }
    EXPECT_TRUE(IsAbsoluteFilePath(m_Root));
    EXPECT_FALSE(IsAbsoluteFilePath("relative"));
    EXPECT_FALSE(IsFileOrDirectoryInUse(PathIn("file")));
    EXPECT_TRUE(SetFileFlags(PathIn("file"), 4, 4));
}

TEST_F(FileUtilitiesTest, CreateDirectory_CreatesOnce_AnExistingFileFailsSilently_MissingParentPrints)
{
    EXPECT_TRUE(CreateDirectory(PathIn("made")));
    EXPECT_TRUE(IsDirectoryCreated(PathIn("made")));
    EXPECT_TRUE(CreateDirectory(PathIn("made")));

    WriteText(PathIn("plain"), "x");
    {
        LogCapture log;
        EXPECT_FALSE(CreateDirectory(PathIn("plain")));
        EXPECT_TRUE(log.Entries().empty());
    }
    LogCapture log;
    EXPECT_FALSE(CreateDirectory(PathIn("no/parent")));
    EXPECT_TRUE(log.Contains("CreateDirectory '" + PathIn("no/parent") + "' failed: "));
}

TEST_F(FileUtilitiesTest, FolderContentsAndDelete)
{
    ASSERT_TRUE(CreateDirectory(PathIn("tree")));
    WriteText(PathIn("tree/a"), "x");
    WriteText(PathIn("tree/.b"), "x");
    std::set<std::string> contents;
    EXPECT_TRUE(GetFolderContentsAtPath(PathIn("tree"), kFileEnumerationSkipHiddenFiles, contents));
    EXPECT_EQ(std::set<std::string>({PathIn("tree/a")}), contents);
    EXPECT_TRUE(GetFolderContentsAtPath(PathIn("missing"), 0, contents));

    EXPECT_TRUE(DeleteFileOrDirectory(PathIn("tree")));
    EXPECT_FALSE(ExistsOnDisk(PathIn("tree")));
    EXPECT_FALSE(DeleteFileOrDirectory(PathIn("tree")));
}
