// The procedural texture cache in the download cache of a temporary root:
// the bytes of a written file, the files the reader refuses (and the pass
// deletes), the dirty flag, existing files and a full cache.
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <fstream>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Compression/Lz4Compression.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    class ProceduralCacheTest : public FileSystemTestFixture
    {
    protected:
        void SetUp() override
        {
            FileSystemTestFixture::SetUp();
            // Without a system the cache's results are freed where they are read.
            m_Installed = GetSubstanceSystem();
            SetSubstanceSystem(nullptr);
            SetPlatformFoldersRoot(m_Root.c_str());
            GetCachingManager().Reset();
            WaitUntilIndexed();
            m_Data.m_LoadingBehavior = kProceduralLoadingCache;
            m_Data.m_Hash = Hash128(0x0C00FF0000000001ull, 0x1400000000000000ull);
            for (uint32_t uid : {5u, 6u, 7u})
            {
                ProceduralTextureData entry;
                entry.textureInstanceID = -(int)uid;
                entry.substanceTextureUID = (uint64_t)uid << 32;
                entry.runtimeTextureFormat = kTexFormatRGBA32;
                m_Data.textureData.push_back(entry);
            }
            m_Pixels.resize((size_t)CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 3));
            for (size_t i = 0; i < m_Pixels.size(); ++i)
                m_Pixels[i] = (uint8_t)(i * 7);
            m_Record = SubstanceTexture_{m_Pixels.data(), 4, 4, 0, 0, 3};
        }
        void TearDown() override
        {
            WaitUntilIndexed();
            SetPlatformFoldersRoot(nullptr);
            GetCachingManager().Reset();
            WaitUntilIndexed();
            SetSubstanceSystem(m_Installed);
            FileSystemTestFixture::TearDown();
        }
        static void WaitUntilIndexed()
        {
            while (!GetCachingManager().GetCurrentCache().IsReady())
                Thread::Sleep(0.001);
        }
        static std::vector<uint8_t> FileBytes(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path)); }
        // Every output written and indexed, as a pass leaves them.
        void WriteAll()
        {
            std::map<int, SubstanceTexture_> results;
            for (const ProceduralTextureData& entry : m_Data.textureData)
                results[entry.textureInstanceID] = m_Record;
            m_Data.PostProcess(results, {});
            ASSERT_TRUE(m_Data.IsFlagged(kProceduralCacheIndexWritten));
            m_Data.EnableFlag(kProceduralCacheIndexWritten, false);
        }
        static void FreeResults(std::map<int, SubstanceTexture_>& results)
        {
            for (auto& result : results)
                ZUVEV_FREE(kMemSubstance, result.second.buffer);
            results.clear();
        }

        SubstanceSystem* m_Installed = nullptr;
        ProceduralMaterialData m_Data;
        std::vector<uint8_t> m_Pixels;
        SubstanceTexture_ m_Record;
    };
}

TEST_F(ProceduralCacheTest, AWrittenFile_HoldsTheHeaderAndOneBlock_AndReadsBack)
{
    const std::string folder = m_Data.GetCacheFolder();
    EXPECT_EQ(GetCachingManager().GetCurrentCache().GetFolder("0100000000ff000c0000000000000014", false), folder)
        << "the hash's text names the folder";
    std::string path;
    ASSERT_TRUE(m_Data.WriteCachedTexture(path, folder, m_Data.textureData[0], m_Record));
    EXPECT_EQ(folder + "/5.cache", path);
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 20u);
    const uint8_t header[12] = {0x01, 0x0D, 0x00, 0xF0, 4, 0, 4, 0, 0, 0, 3, 0};
    EXPECT_EQ(0, std::memcmp(header, bytes.data(), sizeof(header)));
    uint32_t c, u;
    std::memcpy(&c, bytes.data() + 12, 4);
    std::memcpy(&u, bytes.data() + 16, 4);
    EXPECT_EQ(bytes.size(), c + 20u);
    EXPECT_EQ(84u, u) << "4 x 4, 2 x 2 and 1 x 1 RGBA32";
    std::vector<uint8_t> decoded(u);
    size_t sourceSize = c, decodedSize = u;
    ASSERT_TRUE(Lz4Decompressor().DecompressMemory(bytes.data() + 20, sourceSize, decoded.data(), decodedSize));
    EXPECT_EQ(m_Pixels, decoded);
    EXPECT_GE(getxattr(path.c_str(), kNoBackupAttributeName, nullptr, 0), 0) << "not backed up";

    std::map<int, SubstanceTexture_> results;
    std::string readPath;
    ASSERT_TRUE(m_Data.ReadCachedTexture(readPath, results, folder, m_Data.textureData[0], false));
    ASSERT_EQ(1u, results.count(-5));
    const SubstanceTexture_& read = results[-5];
    EXPECT_EQ(4, read.level0Width);
    EXPECT_EQ(3, read.mipmapCount);
    EXPECT_EQ(0, std::memcmp(m_Pixels.data(), read.buffer, m_Pixels.size()));
    FreeResults(results);
}

TEST_F(ProceduralCacheTest, DamagedFiles_AreRefusedAndDeleted_AndAnEmptyIndexTakesTheFolder)
{
    WriteAll();
    const std::string folder = m_Data.GetCacheFolder();
    const std::string path = folder + "/5.cache";
    const std::vector<uint8_t> good = FileBytes(path);
    const struct
    {
        const char* what;
        size_t offset;
        int change; // added to the byte; -1 appends one
    } damages[] = {
        {"one byte too long", 0, -1},
        {"another preamble", 3, 1},
        {"a size that is not the geometry's", 16, 4},
        {"no width", 4, -4},
        {"a shorter block", 12, -1},
    };
    for (const auto& d : damages)
    {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        if (d.change == -1 && d.offset == 0)
            bytes.push_back(0);
        else
            bytes[d.offset] = (uint8_t)(bytes[d.offset] + d.change);
        WriteFile(path, bytes);
        std::map<int, SubstanceTexture_> results;
        std::string read;
        EXPECT_FALSE(m_Data.ReadCachedTexture(read, results, folder, m_Data.textureData[0], false));
        EXPECT_TRUE(results.empty() || results.begin()->second.buffer == nullptr);
        FreeResults(results);
    }
    std::set<uint32_t> cached;
    EXPECT_FALSE(m_Data.PreProcess(cached)) << "two of three";
    EXPECT_EQ(std::set<uint32_t>({6, 7}), cached);
    EXPECT_FALSE(IsFileCreated(path)) << "the damaged file is deleted";
    std::vector<std::string> list;
    ASSERT_TRUE(CachingManager::ReadInfoFile(folder, nullptr, &list));
    EXPECT_EQ(std::vector<std::string>({folder + "/7.cache", folder + "/6.cache"}), list) << "written by ascending texture instance ID";

    DeleteFileOrDirectory(folder + "/6.cache");
    DeleteFileOrDirectory(folder + "/7.cache");
    cached.clear();
    EXPECT_FALSE(m_Data.PreProcess(cached));
    EXPECT_FALSE(IsDirectoryCreated(folder)) << "an empty index takes its folder";
}

TEST_F(ProceduralCacheTest, ADirtyCache_IsNeitherReadNorWritten_AndOtherBehavioursDoNotUseIt)
{
    WriteAll();
    std::set<uint32_t> cached;
    EXPECT_TRUE(m_Data.PreProcess(cached));
    EXPECT_EQ(3u, cached.size());
    const std::string folder = m_Data.GetCacheFolder();
    for (int behavior : {kProceduralLoadingGenerate, kProceduralLoadingBaked})
    {
        m_Data.m_LoadingBehavior = behavior;
        cached.clear();
        EXPECT_FALSE(m_Data.PreProcess(cached));
        EXPECT_TRUE(cached.empty());
    }
    m_Data.m_LoadingBehavior = kProceduralLoadingCacheOnly;
    m_Data.EnableFlag(kProceduralCacheDirty);
    cached.clear();
    EXPECT_FALSE(m_Data.PreProcess(cached));
    EXPECT_TRUE(cached.empty());
    DeleteFileOrDirectory(folder);
    std::map<int, SubstanceTexture_> results = {{-5, m_Record}};
    m_Data.PostProcess(results, {});
    EXPECT_FALSE(IsDirectoryCreated(folder + "/5.cache"));
    EXPECT_FALSE(m_Data.IsFlagged(kProceduralCacheIndexWritten));
}

TEST_F(ProceduralCacheTest, AnExistingFile_OfATextureWithPixels_CountsAsWritten_AndAFullCacheFailsSilently)
{
    const std::string folder = m_Data.GetCacheFolder();
    const std::string path = folder + "/5.cache";
    WriteFile(path, {1, 2, 3});
    for (int state : {ProceduralTextureData::kBaked, ProceduralTextureData::kGenerated})
    {
        m_Data.textureData[0].uploadState = state;
        std::string written;
        EXPECT_TRUE(m_Data.WriteCachedTexture(written, folder, m_Data.textureData[0], m_Record));
        EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), FileBytes(path));
    }
    m_Data.textureData[0].uploadState = ProceduralTextureData::kPlaceholder;
    std::string written;
    EXPECT_TRUE(m_Data.WriteCachedTexture(written, folder, m_Data.textureData[0], m_Record));
    EXPECT_GT(FileBytes(path).size(), 20u) << "rewritten";

    GetCachingManager().GetCurrentCache().SetMaximumBytes(1);
    LogCapture log;
    EXPECT_FALSE(m_Data.WriteCachedTexture(written, folder, m_Data.textureData[1], m_Record));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_FALSE(IsFileCreated(folder + "/6.cache"));
}
