#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/DirectoryUtility.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    const char* const kDataFileName = "__data";
    const char* const kLockFileName = "__lock";
    const char* const kDefaultFolderName = "ZuvevAssetBundle";
    const uint32_t kTargetBlockSize = 0x20000;
}

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName)
    : AssetBundleLoadFromAsyncOperation(bundleName)
    , m_Converter(nullptr)
    , m_ThreadedConversion(false)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        delete_internal(m_Converter, kMemFile);
        m_Converter = nullptr;
    }
    CloseLockFile();
}

void AssetBundleLoadFromStreamAsyncOperation::CloseLockFile()
{
    if (!m_LockFile.IsValid())
        return;
    m_LockFile.Lock(File::kUnlock, false);
    m_LockFile.Close();
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress()
{
    Mutex::AutoLock lock(m_ConverterMutex);
    return m_Converter != nullptr ? m_Converter->GetProgress() : 0.0F;
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int priority)
{
    Mutex::AutoLock lock(m_ConverterMutex);
    m_Priority = priority;
    m_PriorityChanged = true;
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetExpectedStreamSize() const
{
    Mutex::AutoLock lock(m_ConverterMutex);
    return m_Converter != nullptr ? m_Converter->GetOriginalArchiveSize() : 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedStream(const void* data, size_t size)
{
    if (GetResult() != kSuccess || m_Reader != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        ArchiveStorageConverter* converter = new (kMemFile, 16, __FILE__, __LINE__) ArchiveStorageConverter(this, m_ThreadedConversion);
        Mutex::AutoLock lock(m_ConverterMutex);
        m_Converter = converter;
        m_PriorityChanged = true;
    }
    int priority = 0;
    bool priorityChanged = false;
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        priority = m_Priority;
        priorityChanged = m_PriorityChanged;
        m_PriorityChanged = false;
    }
    if (priorityChanged)
        m_Converter->SetPriority((ThreadPriority)priority);
    if (size > 0 && m_Converter->ProcessData(data, size) < 0)
    {
        SetResult(kDecompressionFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnArchiveStorageBlocksInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader*)
{
    if (!TryInitializeDiskCache(*converter) && !TryInitializeMemoryCache(*converter))
    {
        SetResult(kCacheSetupFailed);
        return false;
    }
    SetFileFlags(m_FolderPath, 3, 3);
    if (!m_LockFile.Open(AppendPathName(m_FolderPath, kLockFileName).c_str(), File::kWritePermission, File::kNormalBehavior))
    {
        SetResult(kCacheSetupFailed);
        return false;
    }
    m_LockFile.Lock(File::kExclusiveLock, true);
    const int compression = GetCachingManager().GetCompression() ? kCompressionLz4 : kCompressionNone;
    if (!converter->InitializeTargetArchive(AppendPathName(m_FolderPath, kDataFileName).c_str(), compression, kTargetBlockSize))
    {
        SetResult(kDecompressionFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::TryInitializeDiskCache(const ArchiveStorageConverter& converter)
{
    if (m_DiskCacheKey.empty())
        return false;
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string finalFolder = cache.GetFolder(m_DiskCacheKey, false);
    if (finalFolder.empty())
        return false;
    if (IsDirectoryCreated(finalFolder) && !DeleteFileOrDirectory(finalFolder))
    {
        WarningString(Format("Couldn't remove existing cached file '%s'.", finalFolder.c_str()).c_str());
        return false;
    }
    const uint64_t needed = converter.GetUncompressedArchiveSize();
    const int64_t used = cache.GetUsedBytes();
    const int64_t maximum = cache.GetMaximumBytes();
    const uint64_t free = used > maximum ? 0 : (uint64_t)(maximum - used);
    if (free < needed && !cache.FreeSpace(needed))
    {
        WarningString("Not enough space in cache to write file.");
        return false;
    }
    const std::string temp = GetCachingManager().GetTempFolder();
    if (temp.empty() || !CreateDirectory(temp))
    {
        WarningString(Format("Couldn't create temporary cache directory '%s'!", temp.c_str()).c_str());
        return false;
    }
    m_FolderPath = temp;
    m_FolderIsCached = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::TryInitializeMemoryCache(const ArchiveStorageConverter& converter)
{
    m_DiskCacheKey.clear();
    GetFileSystem()->MountMemoryFileSystem();
    const std::string folder = CreateTempOutputDirectory(converter, kMemoryFileSystemMountPoint);
    if (folder.empty())
        return false;
    m_FolderPath = folder;
    m_FolderIsCached = false;
    return true;
}

std::string AssetBundleLoadFromStreamAsyncOperation::CreateTempOutputDirectory(const ArchiveStorageConverter& converter, const std::string& base)
{
    std::string name = kDefaultFolderName;
    const ArchiveStorageHeader::DirectoryInfo* directory = converter.GetDirectoryInfo();
    if (directory != nullptr && !directory->nodes.empty())
    {
        // The node path comes from the stream: only its last component names
        // the folder, so that it stays inside the base.
        const std::string last = GetLastPathNameComponent(directory->nodes[0].path);
        if (!last.empty() && last != "." && last != ".." && last.find(':') == std::string::npos && last.find('\\') == std::string::npos)
            name = last;
    }
    return CreateUniqueTempDirectory(AppendPathName(base, name), 100);
}

bool AssetBundleLoadFromStreamAsyncOperation::OnArchiveStorageDirectoryInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader*)
{
    const ArchiveStorageHeader::DirectoryInfo* directory = converter->GetDirectoryInfo();
    if (directory != nullptr)
        for (const ArchiveStorageHeader::Node& node : directory->nodes)
            if ((node.flags & ArchiveStorageHeader::kNodeSerializedFile) != 0)
                return true;
    SetResult(kNotAValidBundle);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinalizeStream()
{
    if (GetResult() != kSuccess || m_Reader != nullptr)
        return false;
    if (!FinalizeArchiveCreator())
    {
        SetResult(kDecompressionFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinalizeArchiveCreator()
{
    if (m_Converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finalized = m_Converter->FinalizeTargetArchive(crc);
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        delete_internal(m_Converter, kMemFile);
        m_Converter = nullptr;
    }
    if (!finalized)
        return false;
    if (m_ExpectedCRC != 0 && crc != 0)
    {
        if (crc != m_ExpectedCRC)
        {
            SetResult(kCRCMismatch, Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", m_ExpectedCRC,
                                           crc, m_BundleName.c_str())
                                        .c_str());
            return false;
        }
        m_ExpectedCRC = 0;
    }
    if (!MoveFilesToCachePath())
        return false;
    return InitializeAssetBundleStorage(AppendPathName(m_FolderPath, kDataFileName)) == 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::MoveFilesToCachePath()
{
    if (m_DiskCacheKey.empty())
        return true;
    const uint64_t infoBytes = CachingManager::WriteInfoFile(m_FolderPath, { kDataFileName });
    if (infoBytes == 0)
    {
        SetResult(kCacheSetupFailed, Format("Couldn't write cache header file when caching AssetBundle '%s'.", m_BundleName.c_str()).c_str());
        return false;
    }
    const uint64_t dataSize = GetFileLength(AppendPathName(m_FolderPath, kDataFileName));
    CloseLockFile();
    DeleteFileOrDirectory(AppendPathName(m_FolderPath, kLockFileName));

    Cache& cache = GetCachingManager().GetCurrentCache();
    if (cache.GetFolder(std::string(), true).empty())
    {
        SetResult(kCacheSetupFailed, Format("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", m_FolderPath.c_str(),
                                            m_BundleName.c_str())
                                         .c_str());
        return false;
    }
    const std::string target = cache.GetFolder(m_DiskCacheKey, false);
    if (!GetCachingManager().MoveTempFolder(m_FolderPath, target))
    {
        SetResult(kCacheSetupFailed, Format("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.", m_FolderPath.c_str(),
                                            target.c_str(), m_BundleName.c_str())
                                         .c_str());
        return false;
    }
    ZuvevUpdateNoBackupFlag(AppendPathName(target, kDataFileName).c_str(), 1);
    cache.DidLoadAssetBundle(target);
    cache.AddToCache(target, infoBytes + dataSize);
    m_FolderPath = target;
    m_FolderIsCached = true;
    return true;
}
