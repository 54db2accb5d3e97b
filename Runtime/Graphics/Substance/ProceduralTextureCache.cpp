// The procedural texture cache: the generated outputs of materials with
// loading behaviour 4 or 5, one LZ4 block per output file in a folder of the
// download cache named by the material's content hash, listed in the
// folder's "__info" index. Read before a pass, written after it, on the
// procedural worker.
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"

#include <algorithm>
#include <cstring>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/Compression/Lz4Compression.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const size_t kHeaderSize = 20;
    const int kCompressionLevel = 3;

    bool UsesCache(const ProceduralMaterialData& data)
    {
        return data.m_LoadingBehavior == kProceduralLoadingCache || data.m_LoadingBehavior == kProceduralLoadingCacheOnly;
    }

    uint32_t ReadU32(const uint8_t* bytes)
    {
        uint32_t value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    uint16_t ReadU16(const uint8_t* bytes)
    {
        uint16_t value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }

    // The bytes of every level of a w x h output of that format.
    uint64_t LevelBytes(int width, int height, int format, int mipCount)
    {
        const int levels = mipCount != 0 ? mipCount : CalculateMipMapCount3D(width, height, 1);
        const int64_t size = CalculateMipMapOffset(width, height, (TextureFormat)format, levels);
        return size > 0 ? (uint64_t)size : 0;
    }

    void RemovePath(std::vector<std::string>& list, const std::string& path)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == path)
            {
                list.erase(it);
                return;
            }
    }
}

std::string ProceduralMaterialData::GetCacheFolder() const
{
    // The hash's hexadecimal text: one byte's digits never run into the next's.
    return GetCachingManager().GetCurrentCache().GetFolder(Hash128ToString(m_Hash), true);
}

std::string ProceduralMaterialData::GetCacheFilename(const ProceduralTextureData& entry)
{
    return Format("%u.cache", entry.GetPackageUID());
}

bool ProceduralMaterialData::ReadCachedTexture(std::string& path, std::map<int, SubstanceTexture_>& results, const std::string& folder,
                                               const ProceduralTextureData& entry, bool headerOnly) const
{
    path = folder + "/" + GetCacheFilename(entry);
    const uint64_t length = GetFileLength(path);
    uint8_t header[kHeaderSize];
    if (length < kHeaderSize || !ReadFromFile(path, header, 0, kHeaderSize) || ReadU32(header) != kSubstanceCachePreamble)
        return false;
    const uint32_t compressed = ReadU32(header + 12);
    const uint32_t uncompressed = ReadU32(header + 16);
    if (length != (uint64_t)compressed + kHeaderSize)
        return false;
    if (headerOnly)
        return true;
    SubstanceTexture_ record = {};
    record.level0Width = ReadU16(header + 4);
    record.level0Height = ReadU16(header + 6);
    record.pixelFormat = header[8];
    record.channelsOrder = header[9];
    record.mipmapCount = header[10];
    // The size must be the one the geometry and format give: the upload
    // reads that many bytes.
    if (compressed == 0 || uncompressed == 0 || record.level0Width == 0 || record.level0Height == 0 ||
        uncompressed != LevelBytes(record.level0Width, record.level0Height, entry.runtimeTextureFormat, record.mipmapCount))
        return false;
    std::vector<uint8_t> source(compressed);
    if (!ReadFromFile(path, source.data(), kHeaderSize, compressed))
        return false;
    void* pixels = SubstanceSystem::OnMalloc(uncompressed, 16);
    if (pixels == nullptr)
        return false;
    size_t sourceSize = compressed;
    size_t decoded = uncompressed;
    if (!Lz4Decompressor().DecompressMemory(source.data(), sourceSize, pixels, decoded) || decoded != uncompressed)
    {
        ZUVEV_FREE(kMemSubstance, pixels);
        return false;
    }
    record.buffer = pixels;
    SubstanceTexture_& slot = results[entry.textureInstanceID];
    if (slot.buffer != nullptr)
        ZUVEV_FREE(kMemSubstance, slot.buffer);
    slot = record;
    return true;
}

bool ProceduralMaterialData::WriteCachedTexture(std::string& path, const std::string& folder, const ProceduralTextureData& entry,
                                                const SubstanceTexture_& record) const
{
    path = folder + "/" + GetCacheFilename(entry);
    if (IsFileCreated(path) && (entry.uploadState == ProceduralTextureData::kBaked || entry.uploadState == ProceduralTextureData::kGenerated))
        return true;
    const int mipCount = record.mipmapCount != 0 ? record.mipmapCount : CalculateMipMapCount3D(record.level0Width, record.level0Height, 1);
    const uint64_t uncompressed = LevelBytes(record.level0Width, record.level0Height, entry.runtimeTextureFormat, mipCount);
    Lz4Compressor compressor;
    const size_t bound = compressor.CalculateCompressedBufferSize((size_t)uncompressed);
    std::vector<uint8_t> file;
    if (bound == 0 || !Lz4Decompressor::ValidateBufferSize(bound))
    {
        ErrorString(Format("Could not allocate %zu bytes for cache data compression", bound).c_str());
        return false;
    }
    file.resize(kHeaderSize + bound);
    size_t compressed = bound;
    if (!compressor.CompressMemory(record.buffer, (size_t)uncompressed, file.data() + kHeaderSize, compressed, kCompressionLevel))
    {
        ErrorString("LZ4 compression failure during cache data compression");
        return false;
    }
    if (!GetCachingManager().GetCurrentCache().FreeSpace(compressed + kHeaderSize))
        return false;
    const uint32_t preamble = kSubstanceCachePreamble;
    const uint16_t width = record.level0Width;
    const uint16_t height = record.level0Height;
    const uint32_t c = (uint32_t)compressed;
    const uint32_t u = (uint32_t)uncompressed;
    std::memcpy(file.data(), &preamble, 4);
    std::memcpy(file.data() + 4, &width, 2);
    std::memcpy(file.data() + 6, &height, 2);
    file[8] = record.pixelFormat;
    file[9] = record.channelsOrder;
    file[10] = (uint8_t)mipCount;
    file[11] = 0;
    std::memcpy(file.data() + 12, &c, 4);
    std::memcpy(file.data() + 16, &u, 4);
    file.resize(kHeaderSize + compressed);
    if (c == 0 || u == 0 || !WriteBytesToFile(file.data(), file.size(), path))
    {
        ErrorString("Error while writing compressed cache data");
        return false;
    }
    ZuvevUpdateNoBackupFlag(path.c_str(), 1);
    return true;
}

bool ProceduralMaterialData::PreProcess(std::set<uint32_t>& cached)
{
    if (!UsesCache(*this) || IsFlagged(kProceduralCacheDirty))
        return false;
    const std::string folder = GetCacheFolder();
    std::vector<std::string> list;
    if (folder.empty() || !CachingManager::ReadInfoFile(folder, nullptr, &list) || list.empty())
        return false;
    bool all = true;
    std::map<int, SubstanceTexture_> results;
    for (const ProceduralTextureData& entry : textureData)
    {
        if (entry.textureInstanceID == 0)
            continue;
        std::string path;
        if (ReadCachedTexture(path, results, folder, entry, false))
            cached.insert(entry.GetPackageUID());
        else
        {
            DeleteFileOrDirectory(path);
            RemovePath(list, path);
            all = false;
        }
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ForceSubstanceResults(results);
    else
        for (auto& result : results)
            ZUVEV_FREE(kMemSubstance, result.second.buffer);
    if (list.empty())
    {
        DeleteFileOrDirectory(folder);
        return false;
    }
    const int64_t now = CachingManager::GenerateTimeStamp();
    CachingManager::WriteInfoFile(folder, list, now);
    GetCachingManager().GetCurrentCache().UpdateTimestamp(folder, now);
    return all;
}

void ProceduralMaterialData::PostProcess(const std::map<int, SubstanceTexture_>& results, const std::set<uint32_t>& cached)
{
    if (!UsesCache(*this) || IsFlagged(kProceduralCacheIndexWritten) || IsFlagged(kProceduralCacheDirty))
        return;
    const std::string folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<std::string> list;
    CachingManager::ReadInfoFile(folder, nullptr, &list);
    for (const auto& result : results)
    {
        const ProceduralTextureData* entry = nullptr;
        for (const ProceduralTextureData& candidate : textureData)
            if (candidate.textureInstanceID == result.first)
            {
                entry = &candidate;
                break;
            }
        if (entry == nullptr || cached.count(entry->GetPackageUID()) != 0)
            continue;
        std::string path;
        if (WriteCachedTexture(path, folder, *entry, result.second))
        {
            if (std::find(list.begin(), list.end(), path) == list.end())
                list.push_back(path);
        }
        else
        {
            DeleteFileOrDirectory(path);
            RemovePath(list, path);
        }
    }
    if (list.empty())
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    CachingManager::WriteInfoFile(folder, list);
    EnableFlag(kProceduralCacheIndexWritten);
}
