#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Platform/Folders/PlatformFolders.h"
#include "PlatformDependent/iPhonePlayer/AssetCatalogFileSystemHandler.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    // A handler over a memory catalog holding "a" (120 bytes 0..119) and "empty".
    class AssetCatalogTest : public FileSystemTestFixture
    {
    protected:
        void SetUp() override
        {
            FileSystemTestFixture::SetUp();
            std::vector<uint8_t> bytes(120);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(i);
            m_Catalog["a"] = bytes;
            m_Catalog["empty"] = {};
            SetDataAssetMemoryCatalog(&m_Catalog);
        }
        void TearDown() override
        {
            SetDataAssetMemoryCatalog(nullptr);
            FileSystemTestFixture::TearDown();
        }
        FileEntryData Entry(const char* path)
        {
            FileEntryData entry;
            entry.SetPathText(path);
            m_Handler.InitializeFileEntry(entry);
            return entry;
        }

        DataAssetMemoryCatalog m_Catalog;
        AssetCatalogFileSystemHandler m_Handler;
    };
}

TEST(AssetCatalog, StripMountPoint_SkipsTheCommonPrefixAndSlashes)
{
    EXPECT_EQ("", StripMountPoint("res:", "res:"));
    EXPECT_EQ("a", StripMountPoint("res://a", "res:"));
    EXPECT_EQ("music/track", StripMountPoint("res:/music/track", "res:"));
    EXPECT_EQ("x", StripMountPoint("rex", "res:"));
}

TEST_F(AssetCatalogTest, ReadsCopyWhatLiesBeforeTheEndAndMoveThePosition)
{
    FileEntryData entry = Entry("res:a");
    ASSERT_TRUE(m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_EQ(&m_Handler, entry.m_FileHandler);
    uint8_t buffer[100] = {};
    uint64_t read = 99;
    ASSERT_TRUE(m_Handler.Read(entry, 90, 100, buffer, read));
    EXPECT_EQ(30u, read);
    EXPECT_EQ(90, buffer[0]);
    EXPECT_EQ(119, buffer[29]);
    EXPECT_EQ(120u, m_Handler.Position(entry));

    EXPECT_TRUE(m_Handler.Read(entry, 120, 10, buffer, read));
    EXPECT_EQ(0u, read);
    EXPECT_TRUE(m_Handler.Read(entry, 121, 10, buffer, read));
    EXPECT_EQ(0u, read);
    EXPECT_EQ(121u, m_Handler.Position(entry));

    ASSERT_TRUE(m_Handler.Seek(entry, 10, kFileOriginBegin));
    ASSERT_TRUE(m_Handler.Read(entry, 5, buffer, read));
    EXPECT_EQ(5u, read);
    EXPECT_EQ(10, buffer[0]);
    EXPECT_EQ(15u, m_Handler.Position(entry));
    EXPECT_EQ(120u, m_Handler.Size(entry));
    EXPECT_TRUE(m_Handler.Close(entry));
    EXPECT_EQ(nullptr, entry.m_File);
    EXPECT_FALSE(m_Handler.Close(entry));
    EXPECT_FALSE(m_Handler.Read(entry, 0, 1, buffer, read));
    EXPECT_EQ(0u, m_Handler.Position(entry));
}

TEST_F(AssetCatalogTest, SeekStaysInsideTheAsset)
{
    FileEntryData entry = Entry("res:a");
    EXPECT_FALSE(m_Handler.Seek(entry, 0, kFileOriginBegin));  // not open
    ASSERT_TRUE(m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_TRUE(m_Handler.Seek(entry, 0, kFileOriginEnd));
    EXPECT_EQ(120u, m_Handler.Position(entry));
    EXPECT_FALSE(m_Handler.Seek(entry, 121, kFileOriginEnd));
    EXPECT_EQ(120u, m_Handler.Position(entry));
    EXPECT_TRUE(m_Handler.Seek(entry, 120, kFileOriginEnd));
    EXPECT_EQ(0u, m_Handler.Position(entry));
    EXPECT_FALSE(m_Handler.Seek(entry, -1, kFileOriginCurrent));
    EXPECT_TRUE(m_Handler.Seek(entry, 7, kFileOriginCurrent));
    EXPECT_FALSE(m_Handler.Seek(entry, INT64_MIN, kFileOriginEnd));
    EXPECT_FALSE(m_Handler.Seek(entry, 121, kFileOriginBegin));
    EXPECT_EQ(7u, m_Handler.Position(entry));
    EXPECT_TRUE(m_Handler.Seek(entry, 50, static_cast<FileOrigin>(9)));
    EXPECT_EQ(0u, m_Handler.Position(entry));
}

TEST_F(AssetCatalogTest, TheCatalogIsReadOnlyAndUnlisted)
{
    FileEntryData entry = Entry("res:a");
    EXPECT_FALSE(m_Handler.Open(entry, kFilePermissionWrite, kFileAutoBehaviorNone));
    EXPECT_FALSE(m_Handler.Open(entry, kFilePermissionReadWrite, kFileAutoBehaviorNone));
    EXPECT_FALSE(m_Handler.Open(entry, kFilePermissionAppend, kFileAutoBehaviorNone));
    ASSERT_TRUE(m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone));
    uint64_t written = 0;
    EXPECT_FALSE(m_Handler.Write(entry, 0, 1, "x", written));
    EXPECT_FALSE(m_Handler.Write(entry, 1, "x", written));
    EXPECT_FALSE(m_Handler.SetLength(entry, 1));
    EXPECT_FALSE(m_Handler.Delete(entry, true));
    EXPECT_FALSE(m_Handler.CreateAsDir(entry));
    EXPECT_FALSE(m_Handler.IsDir(entry));
    FileEntryInfoArray results;
    void* context = nullptr;
    EXPECT_FALSE(m_Handler.Enumerate("res:", results, true, &context, 0));
    EXPECT_STREQ("AssetCatalog", m_Handler.Name());
    // The entry is destroyed with its file open: the handler frees it.
}

TEST_F(AssetCatalogTest, SizeAndExistsOfUnopenedPaths)
{
    FileEntryData entry = Entry("res:/a");
    EXPECT_EQ(120u, m_Handler.Size(entry));
    EXPECT_TRUE(m_Handler.Exists(entry));
    for (const char* path : {"res:missing", "res:empty", "res:"})
    {
        FileEntryData other = Entry(path);
        EXPECT_FALSE(m_Handler.Exists(other)) << path;
        EXPECT_EQ(0u, m_Handler.Size(other)) << path;
        EXPECT_FALSE(m_Handler.Open(other, kFilePermissionRead, kFileAutoBehaviorNone)) << path;
    }
}

TEST_F(AssetCatalogTest, MountedItAnswersResPathsOnly)
{
    EXPECT_TRUE(m_Handler.CanHandle("res:a"));
    EXPECT_FALSE(m_Handler.CanHandle("RES:a"));
    EXPECT_FALSE(m_Handler.CanHandle("/res:a"));
    EXPECT_TRUE(m_Handler.IsAbsoluteFilePath("res:x"));
    EXPECT_EQ("res:/a", m_Handler.ToAbsolute("a"));
    GetFileSystem()->MountHandler(&m_Handler);
    {
        FileSystemEntry entry("res:a");
        EXPECT_TRUE(entry.Exists());
        EXPECT_EQ(120u, entry.Size());
        FileSystemEntry missing("res:b");
        EXPECT_FALSE(missing.Exists());
    }
    GetFileSystem()->UnmountHandler(&m_Handler);
}

TEST_F(AssetCatalogTest, NamesReachingOutsideTheCatalogAreRefused)
{
    // A folder catalog with a file beside it that a name could try to reach.
    SetDataAssetMemoryCatalog(nullptr);
    SetPlatformFoldersRoot(m_Root.c_str());
    const std::string folder = std::string(ZuvevApplicationDir()) + "/" + kDataAssetsFolderName;
    ASSERT_EQ(0, mkdir(ZuvevApplicationDir(), 0755));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    WriteText(folder + "/inside", "inside");
    WriteText(std::string(ZuvevApplicationDir()) + "/outside", "outside");

    FileEntryData inside = Entry("res:inside");
    EXPECT_TRUE(m_Handler.Exists(inside));
    const std::string outside = std::string(ZuvevApplicationDir()) + "/outside";
    for (const std::string& path : {std::string("res:../outside"), std::string("res:inside/../../outside"),
                                    "res:" + outside, "res://" + outside, std::string("res:..")})
    {
        FileEntryData entry = Entry(path.c_str());
        EXPECT_FALSE(m_Handler.Exists(entry)) << path;
        EXPECT_FALSE(m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone)) << path;
        EXPECT_EQ(0u, m_Handler.Size(entry)) << path;
    }
    EXPECT_EQ(nullptr, OpenDataAssetFromAssetCatalog(std::string("inside\0/../../outside", 22)));
    SetPlatformFoldersRoot(nullptr);
}

TEST_F(AssetCatalogTest, WithoutTheCatalogEachOpenPrintsTheSinceIOS9Line)
{
    SetDataAssetMemoryCatalog(nullptr);
    SetPlatformFoldersRoot(m_Root.c_str());  // no catalog folder there
    LogCapture log;
    FileEntryData entry = Entry("res:a");
    EXPECT_FALSE(m_Handler.Open(entry, kFilePermissionRead, kFileAutoBehaviorNone));
    EXPECT_FALSE(m_Handler.Exists(entry));
    EXPECT_EQ(0u, m_Handler.Size(entry));
    EXPECT_EQ(3u, log.Count("Asset catalog file system is since iOS9 (path: \"a\")"));
    SetPlatformFoldersRoot(nullptr);
}
