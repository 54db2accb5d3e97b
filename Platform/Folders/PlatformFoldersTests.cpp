#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Folders/PlayerFolders.h"

TEST(PlatformFolders, FoldersLieUnderTheConfiguredRoot)
{
    SetPlatformFoldersRoot("/some/root/");
    EXPECT_STREQ("/some/root/Application", ZuvevApplicationDir());
    EXPECT_STREQ("/some/root/Documents", ZuvevDocumentsDir());
    EXPECT_STREQ("/some/root/Library", ZuvevLibraryDir());
    EXPECT_STREQ("/some/root/Library/Caches", ZuvevCachesDir());
    EXPECT_EQ("/some/root/Documents", systeminfo::GetPersistentDataPath());
    SetPlatformFoldersRoot(nullptr);
    EXPECT_STRNE("/some/root/Documents", ZuvevDocumentsDir());
}

TEST(PlatformFolders, SetFileFlags_OnlyBackupBitsTouchTheMark)
{
    char folder[] = "/tmp/foldersXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/file";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fclose(file);

    EXPECT_TRUE(iphone::SetFileFlags(path.c_str(), 4, 4));  // no backup bit: nothing to do
    // Without a backup bit the shell is not asked: even a missing file succeeds.
    EXPECT_TRUE(iphone::SetFileFlags((path + ".missing").c_str(), 2, 1));
    EXPECT_TRUE(iphone::SetFileFlags((path + ".missing").c_str(), 2, 0));
    const bool hasUserAttributes = ZuvevUpdateNoBackupFlag(path.c_str(), 1) == 1;
    if (hasUserAttributes)
    {
        char value = 0;
        EXPECT_TRUE(iphone::SetFileFlags(path.c_str(), 1, 0));
        EXPECT_GT(0, getxattr(path.c_str(), kNoBackupAttributeName, &value, 1));
        EXPECT_TRUE(iphone::SetFileFlags(path.c_str(), 1, 1));
        EXPECT_EQ(1, getxattr(path.c_str(), kNoBackupAttributeName, &value, 1));
        EXPECT_TRUE(iphone::SetFileFlags(path.c_str(), 11, 0));
        EXPECT_GT(0, getxattr(path.c_str(), kNoBackupAttributeName, &value, 1));
        EXPECT_TRUE(iphone::SetFileFlags(path.c_str(), 11, 3));
        EXPECT_EQ(1, getxattr(path.c_str(), kNoBackupAttributeName, &value, 1));
    }
    EXPECT_EQ(0, ZuvevUpdateNoBackupFlag((path + ".missing").c_str(), 1));
    EXPECT_FALSE(iphone::SetFileFlags((path + ".missing").c_str(), 1, 1));
    unlink(path.c_str());
    rmdir(folder);
}
