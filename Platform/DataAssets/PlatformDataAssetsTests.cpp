#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Platform/Folders/PlatformFolders.h"

TEST(PlatformDataAssets, NamesThatCouldLeaveTheCatalogAreRefused)
{
    for (const char* name : {"a", "music/track", "a..b", "..a/b", "a/.../b", "./a"})
        EXPECT_TRUE(IsValidDataAssetName(name)) << name;
    for (const std::string& name : {std::string(""), std::string(".."), std::string("../x"), std::string("a/../../x"),
                                   std::string("a/.."), std::string("/etc/passwd"), std::string("a\0b", 3)})
        EXPECT_FALSE(IsValidDataAssetName(name)) << name;
}

TEST(PlatformDataAssets, TheFolderCatalogReadsWholeFilesAndNothingOutside)
{
    char root[] = "/tmp/assetsXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    EXPECT_FALSE(PlatformDataAssetsAvailable());
    EXPECT_EQ(nullptr, PlatformOpenDataAsset("music"));

    const std::string folder = std::string(ZuvevApplicationDir()) + "/" + kDataAssetsFolderName;
    ASSERT_EQ(0, mkdir(ZuvevApplicationDir(), 0755));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::ofstream(folder + "/music") << "notes";
    std::ofstream(std::string(ZuvevApplicationDir()) + "/secret") << "outside";
    EXPECT_TRUE(PlatformDataAssetsAvailable());

    std::unique_ptr<PlatformDataAsset> asset = PlatformOpenDataAsset("music");
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("notes", std::string(reinterpret_cast<const char*>(asset->Data()), asset->Length()));
    EXPECT_EQ(nullptr, PlatformOpenDataAsset("../secret"));
    EXPECT_EQ(nullptr, PlatformOpenDataAsset(std::string(ZuvevApplicationDir()) + "/secret"));
    EXPECT_EQ(nullptr, PlatformOpenDataAsset("missing"));

    DataAssetMemoryCatalog memory = {{"a", {1, 2, 3}}};
    SetDataAssetMemoryCatalog(&memory);
    EXPECT_EQ(nullptr, PlatformOpenDataAsset("music"));
    ASSERT_NE(nullptr, PlatformOpenDataAsset("a"));
    EXPECT_EQ(3u, PlatformOpenDataAsset("a")->Length());
    SetDataAssetMemoryCatalog(nullptr);

    unlink((folder + "/music").c_str());
    unlink((std::string(ZuvevApplicationDir()) + "/secret").c_str());
    rmdir(folder.c_str());
    rmdir(ZuvevApplicationDir());
    rmdir(root);
    SetPlatformFoldersRoot(nullptr);
}
