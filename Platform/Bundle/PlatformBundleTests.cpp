#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Folders/PlatformFolders.h"

TEST(PlatformBundle, ReadsKeyValueLinesOnce)
{
    char root[] = "/tmp/bundleXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    ASSERT_EQ(0, mkdir(ZuvevApplicationDir(), 0755));
    const std::string path = std::string(ZuvevApplicationDir()) + "/" + kBundleInfoFilename;
    {
        std::ofstream file(path);
        file << "# comment\nUILaunchStoryboardName=Launch Screen\r\nno equals sign\nEmpty=\nA=b=c\n";
    }
    ResetBundleInfo();
    const int reads = GetBundleInfoReadCount();
    std::string value;
    EXPECT_TRUE(GetBundleInfoValue("UILaunchStoryboardName", value));
    EXPECT_EQ("Launch Screen", value);
    EXPECT_TRUE(GetBundleInfoValue("Empty", value));
    EXPECT_EQ("", value);
    EXPECT_TRUE(GetBundleInfoValue("A", value));
    EXPECT_EQ("b=c", value);
    EXPECT_FALSE(GetBundleInfoValue("no equals sign", value));
    EXPECT_FALSE(GetBundleInfoValue(nullptr, value));
    EXPECT_EQ(reads + 1, GetBundleInfoReadCount());

    unlink(path.c_str());
    ResetBundleInfo();
    EXPECT_FALSE(GetBundleInfoValue("UILaunchStoryboardName", value));
    rmdir(ZuvevApplicationDir());
    rmdir(root);
    SetPlatformFoldersRoot(nullptr);
    ResetBundleInfo();
}
