#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

class LocalFileSystemiPhoneTest : public FileSystemTestFixture
{
protected:
    void TearDown() override
    {
        SetPlatformFoldersRoot(nullptr);
        FileSystemTestFixture::TearDown();
    }
};

TEST_F(LocalFileSystemiPhoneTest, ApplicationFolders_ComeFromTheShell)
{
    SetPlatformFoldersRoot("/sandbox");
    LocalFileSystemiPhone local;
    const struct { std::string actual; std::string expected; } cases[] = {
        {local.GetApplicationPath(), "/sandbox/Application"},
        {local.GetApplicationFolder(), "/sandbox/Application"},
        {local.GetApplicationContentsPath(), "/sandbox/Application/Data"},
        {local.GetApplicationManagedPath(), "/sandbox/Application/Data/Managed"},
        {local.GetUserAppCacheFolder(), "/sandbox/Library/Caches"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST_F(LocalFileSystemiPhoneTest, UserConfigFolder_IsCreatedUnderHomeOnce_AndEmptyWithoutHome)
{
    const char* home = getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ASSERT_EQ(0, mkdir(PathIn(".config").c_str(), 0755));
    setenv("HOME", m_Root.c_str(), 1);
    LocalFileSystemiPhone local;
    {
        LogCapture log;
        EXPECT_EQ(PathIn(".config/rodov3i"), local.GetUserConfigFolder());
        EXPECT_TRUE(log.Contains("Creating user config folder: " + PathIn(".config/rodov3i")));
    }
    EXPECT_TRUE(ExistsOnDisk(PathIn(".config/rodov3i")));
    {
        LogCapture log;
        EXPECT_EQ(PathIn(".config/rodov3i"), local.GetUserAppDataFolder());
        EXPECT_TRUE(log.Entries().empty());
    }
    setenv("HOME", "", 1);
    EXPECT_EQ("", local.GetUserConfigFolder());
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
