#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
class AssetBundleFileSystemTest : public FileSystemTestFixture
{
protected:
    void TearDown() override
    {
        for (ArchiveStorageReader* reader : m_Readers)
        {
            GetAssetBundleFileSystem().RemoveArchive(reader);
            reader->Release(kMemFile);
        }
        FileSystemTestFixture::TearDown();
    }

    // A bundle archive with one node holding text, mounted under its node's folder.
    ArchiveStorageReader* OpenBundle(const std::string& node, const std::string& text)
    {
        const std::string path = PathIn(node + ".rodov3i");
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        EXPECT_TRUE(creator.Initialize(path.c_str(), true, false) && creator.BeginBlock(kCompressionLz4, 1, 65536) &&
                    creator.AppendData(text.data(), text.size()) && creator.AppendRawNode(node.c_str(), 4, 0, text.size()) &&
                    creator.Finalize(crc));
        ArchiveStorageReader* reader = new (kMemFile, 16, __FILE__, __LINE__) ArchiveStorageReader();
        EXPECT_EQ(0, reader->Initialize(path.c_str()));
        reader->MakeStorageUnused();
        reader->SetMountPoint(node + "/");
        m_Readers.push_back(reader);
        return reader;
    }

    static std::string Read(const std::string& path)
    {
        FileAccessor file;
        if (!file.Open(path.c_str(), kFilePermissionRead))
            return "<cannot open>";
        std::string text((size_t)file.Size(), '\0');
        uint64_t read = 0;
        file.Read(0, text.size(), &text[0], read);
        file.Close();
        return text.substr(0, (size_t)read);
    }

    static bool Claimed(const char* path) { return GetFileSystem()->GetHandlerForPath(path) == &GetAssetBundleFileSystem(); }

    std::vector<ArchiveStorageReader*> m_Readers;
};
}

TEST_F(AssetBundleFileSystemTest, ArchivePaths_AreClaimedOnlyWhileABundleIsMounted)
{
    EXPECT_FALSE(Claimed("archive:/CAB-1/CAB-1"));
    ArchiveStorageReader* first = OpenBundle("CAB-1", "first bundle");
    ArchiveStorageReader* second = OpenBundle("CAB-2", "second bundle");
    ASSERT_TRUE(GetAssetBundleFileSystem().AddArchive(first));
    ASSERT_TRUE(GetAssetBundleFileSystem().AddArchive(second));
    EXPECT_TRUE(Claimed("archive:/CAB-1/CAB-1"));
    EXPECT_FALSE(Claimed("archive:CAB-1"));
    EXPECT_EQ("first bundle", Read("archive:/CAB-1/CAB-1"));
    EXPECT_EQ("second bundle", Read("archive:/CAB-2/CAB-2"));

    GetAssetBundleFileSystem().RemoveArchive(first);
    EXPECT_TRUE(GetAssetBundleFileSystem().IsMounted());
    EXPECT_EQ("<cannot open>", Read("archive:/CAB-1/CAB-1"));
    EXPECT_EQ("second bundle", Read("archive:/CAB-2/CAB-2"));

    GetAssetBundleFileSystem().RemoveArchive(second);
    EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
    EXPECT_FALSE(Claimed("archive:/CAB-2/CAB-2"));
}

TEST_F(AssetBundleFileSystemTest, PathQuestions)
{
    AssetBundleFileSystem& handler = GetAssetBundleFileSystem();
    EXPECT_EQ("archive:/CAB-1/file", handler.ToAbsolute("CAB-1/file"));
    EXPECT_EQ("archive:/CAB-1/file", handler.ToAbsolute("archive:/CAB-1/file"));
    EXPECT_TRUE(handler.IsAbsoluteFilePath("archive:/x"));
    EXPECT_FALSE(handler.IsAbsoluteFilePath("/archive:/x"));
    EXPECT_STREQ("ArchiveRedirect", handler.Name());
    FileEntryData entry;
    EXPECT_FALSE(handler.Lock(entry, kFileLockExclusive));
    EXPECT_EQ(15, entry.m_LastError);
}
