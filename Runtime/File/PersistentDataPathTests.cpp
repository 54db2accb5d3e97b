#include <gtest/gtest.h>

#include <string>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/PersistentDataPath.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class PersistentDataPathTest : public FileSystemTestFixture
{
protected:
    void TearDown() override
    {
        SetPlatformFoldersRoot(nullptr);
        FileSystemTestFixture::TearDown();
    }
};

TEST_F(PersistentDataPathTest, MissingDocumentsFolder_IsCreatedWithItsParents)
{
    SetPlatformFoldersRoot(PathIn("sandbox/root").c_str());
    EXPECT_EQ(PathIn("sandbox/root/Documents"), GetPersistentDataPathApplicationSpecific());
    EXPECT_TRUE(ExistsOnDisk(PathIn("sandbox/root/Documents")));
    EXPECT_EQ(PathIn("sandbox/root/Documents"), GetPersistentDataPathApplicationSpecific());  // exists now
}

TEST_F(PersistentDataPathTest, FolderThatCannotBeCreated_GivesEmpty)
{
    WriteText(PathIn("file"), "x");  // a file where a folder would have to go
    SetPlatformFoldersRoot(PathIn("file").c_str());
    EXPECT_EQ("", GetPersistentDataPathApplicationSpecific());
}
