#include "Runtime/Misc/CachingManager.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <type_traits>

#include "Platform/Folders/PlatformFolders.h"
#include "PlatformDependent/CommonWebPlugin/GenerateHash.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/DirectoryUtility.h"
#include "Runtime/File/File.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/File/PersistentDataPath.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

namespace
{
    const char* const kCacheFolderName = "ZuvevCache";
    const char* const kTempFolderName = "Temp";
    const char* const kInfoFileName = "__info";
    const char* const kLockFileName = "__lock";
    const int32_t kDefaultExpirationDelay = 12960000;  // 150 days
    const int kInfoFileFlags = 10;
    const int kCacheInfoVersion = 1;

    Mutex& GetCacheFolderMutex()
    {
        static Mutex mutex;
        return mutex;
    }

    // A whole decimal number that fits in T; false for anything else.
    template<class T>
    bool ParseNumber(const std::string& text, T& value)
    {
        if (text.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        if constexpr (std::is_signed<T>::value)
        {
            const long long parsed = std::strtoll(text.c_str(), &end, 10);
            if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<T>::min() || parsed > std::numeric_limits<T>::max())
                return false;
            value = (T)parsed;
        }
        else
        {
            if (text[0] == '-')
                return false;
            const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
            if (errno != 0 || *end != '\0' || parsed > std::numeric_limits<T>::max())
                return false;
            value = (T)parsed;
        }
        return true;
    }

    // Writes text as a fresh file (retried opens), marked not to be backed up.
    uint64_t WriteTextFile(const std::string& path, const std::string& text)
    {
        File file;
        if (!file.Open(path.c_str(), File::kWritePermission, 3))
            return 0;
        SetFileFlags(path, kInfoFileFlags, kInfoFileFlags);
        const bool written = file.Write(text.data(), text.size());
        file.Close();
        return written ? text.size() : 0;
    }

    int32_t VersionFromFolderName(const std::string& folder)
    {
        const size_t at = folder.rfind('@');
        int32_t version = 0;
        if (at == std::string::npos || !ParseNumber(folder.substr(at + 1), version))
            return 0;
        return version;
    }

    // A name that stays inside the folder it is joined to.
    bool IsSingleFolderName(const std::string& name)
    {
        return name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
               name.find(':') == std::string::npos;
    }

    // The first use may come from any download's conversion thread at once.
    std::atomic<CachingManager*> s_CachingManager(nullptr);

    Mutex& GetCachingManagerCreationMutex()
    {
        static Mutex mutex;
        return mutex;
    }

    void DestroyCachingManager(void*)
    {
        CachingManager* manager = s_CachingManager.exchange(nullptr);
        delete_internal(manager, kMemFile);
    }

    RegisterRuntimeInitializeAndCleanup s_Cleanup(nullptr, &DestroyCachingManager);
}

std::string GetPlatformCachePath()
{
    const std::string library = ZuvevLibraryDir();
    if (library.empty())
        return std::string();
    return AppendPathName(library, kCacheFolderName);
}

std::string GetCachingManagerPath(const std::string& path, bool create)
{
    const std::string root = GetPlatformCachePath();
    if (root.empty())
        return std::string();
    if (path.empty() && !create)
        return root;
    const std::string full = AppendPathName(root, path);
    if (create && !IsDirectoryCreated(full))
    {
        Mutex::AutoLock lock(GetCacheFolderMutex());
        if (!CreateDirectoryRecursive(full))
            return std::string();
    }
    return full;
}

uint64_t GetFolderSizeRecursive(const std::string& path)
{
    if (!IsDirectoryCreated(path))
        return 0;
    std::set<std::string> entries;
    GetFolderContentsAtPath(path, kFileEnumerationAll, entries);
    uint64_t size = 0;
    for (const std::string& entry : entries)
        size += IsDirectoryCreated(entry) ? GetFolderSizeRecursive(entry) : GetFileLength(entry);
    return size;
}

// ---------------------------------------------------------------- Cache

Cache::Cache()
    : m_ExpirationTime(INT32_MAX)
    , m_UsedBytes(0)
    , m_MaximumBytes(0)
    , m_ExpirationDelay(kDefaultExpirationDelay)
    , m_Ready(true)
    , m_IndexThreadStarted(false)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

Cache::~Cache()
{
    StopIndexThread();
}

void Cache::StopIndexThread()
{
    m_Ready.store(true);
    if (m_IndexThreadStarted)
        m_IndexThread.WaitForExit(true);
    m_IndexThreadStarted = false;
}

bool Cache::ReadCacheIndex(const std::string& name, bool threaded)
{
    StopIndexThread();
    m_Name = name;
    {
        Mutex::AutoLock lock(m_Mutex);
        m_ExpirationTime = CachingManager::GenerateTimeStamp() + m_ExpirationDelay;
    }
    ReadCacheInfoFile();
    if (!threaded)
    {
        m_Ready.store(true);
        return true;
    }
    m_Ready.store(false);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_UsedBytes = 0;
        m_Files.clear();
    }
    m_IndexThread.Run(&Cache::ReadCacheIndexThreaded, this);
    m_IndexThreadStarted = true;
    return true;
}

void* Cache::ReadCacheIndexThreaded(void* userData)
{
    Cache& cache = *static_cast<Cache*>(userData);
    const std::string folder = cache.GetFolder(std::string(), false);
    std::set<std::string> entries;
    if (!folder.empty() && IsDirectoryCreated(folder))
        GetFolderContentsAtPath(folder, kFileEnumerationAll, entries);
    for (const std::string& entry : entries)
    {
        if (cache.m_Ready.load() || cache.m_IndexThread.IsQuitSignaled())
            break;
        if (IsDirectoryCreated(entry))
            cache.AddToCache(entry, GetFolderSizeRecursive(entry));
    }
    Mutex::AutoLock lock(cache.m_Mutex);
    cache.WriteCacheInfoFileLocked(false);
    cache.m_Ready.store(true);
    return nullptr;
}

std::string Cache::GetFolder(const std::string& name, bool create) const
{
    if (!IsSingleFolderName(name) || !IsSingleFolderName(m_Name) || m_Name.empty())
        return std::string();
    return GetCachingManagerPath(AppendPathName(m_Name, name), create);
}

std::string Cache::URLToPath(const std::string& url, const Hash128& version)
{
    std::string name = GetLastPathNameComponent(url);
    const size_t query = name.find('?');
    if (query != std::string::npos)
        name.resize(query);
    if (version.IsValid())
        name += Hash128ToString(version);
    return GenerateHash(name.data(), name.size());
}

void Cache::AddToCache(const std::string& folder, uint64_t size)
{
    int64_t time = 0;
    if (!CachingManager::ReadInfoFile(folder, &time, nullptr))
        time = 0;
    if (time > 0 && time < CachingManager::GenerateTimeStamp() - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += (int64_t)size;
    m_Files.insert(CachedFile{ folder, size, VersionFromFolderName(folder), time });
}

void Cache::UpdateTimestamp(const std::string& folder, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Files.begin(); it != m_Files.end(); ++it)
    {
        if (it->path != folder)
            continue;
        CachedFile renewed = *it;
        renewed.time = time;
        m_Files.erase(it);
        m_Files.insert(renewed);
        return;
    }
}

bool Cache::FreeSpace(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    const auto fits = [&] {
        // Both sides compared as 128-bit wide values: no size overflows.
        return (__int128)m_MaximumBytes - (__int128)m_UsedBytes >= (__int128)bytes;
    };
    if (fits())
        return true;
    for (auto it = m_Files.begin(); it != m_Files.end() && !fits();)
    {
        if (IsDirectoryCreated(it->path) && m_LoadedFolders.count(it->path) == 0 && !IsFileOrDirectoryInUse(it->path) &&
            DeleteFileOrDirectory(it->path))
        {
            m_UsedBytes -= (int64_t)it->size;
            it = m_Files.erase(it);
        }
        else
            ++it;
    }
    return fits();
}

void Cache::DidLoadAssetBundle(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LoadedFolders.insert(folder);
}

void Cache::DidUnloadAssetBundle(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LoadedFolders.erase(folder);
}

void Cache::WriteCacheInfoFile(bool renew)
{
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfoFileLocked(renew);
}

void Cache::WriteCacheInfoFileLocked(bool renew)
{
    const std::string folder = GetFolder(std::string(), false);
    if (folder.empty() || !IsDirectoryCreated(folder))
        return;
    if (renew)
        m_ExpirationTime = CachingManager::GenerateTimeStamp() + m_ExpirationDelay;
    const uint64_t oldest = m_Files.empty() ? 0 : (uint64_t)m_Files.begin()->time;
    WriteTextFile(AppendPathName(folder, kInfoFileName),
                  Format("%llu\n%d\n%llu\n", (unsigned long long)m_ExpirationTime, kCacheInfoVersion, (unsigned long long)oldest));
}

void Cache::ReadCacheInfoFile()
{
    const std::string folder = GetFolder(std::string(), false);
    std::string text;
    if (folder.empty() || !ReadStringFromFile(&text, AppendPathName(folder, kInfoFileName)))
        return;
    std::vector<std::string> lines;
    Split(text, '\n', lines);
    uint64_t expiration = 0;
    int32_t version = 0;
    if (lines.size() < 3 || !ParseNumber(lines[0], expiration) || !ParseNumber(lines[1], version) || version < kCacheInfoVersion ||
        expiration > (uint64_t)INT64_MAX)
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_ExpirationTime = (int64_t)expiration;
}

int64_t Cache::GetUsedBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

int64_t Cache::GetMaximumBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MaximumBytes;
}

void Cache::SetMaximumBytes(int64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    m_MaximumBytes = bytes;
}

int64_t Cache::GetExpirationTime() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ExpirationTime;
}

std::vector<Cache::CachedFile> Cache::GetCachedFiles() const
{
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<CachedFile>(m_Files.begin(), m_Files.end());
}

// ---------------------------------------------------------------- CachingManager

CachingManager::CachingManager()
    : m_CurrentCache(nullptr)
    , m_Compression(true)
{
}

CachingManager::~CachingManager()
{
    delete_internal(m_CurrentCache, kMemFile);
}

void CachingManager::Reset()
{
    delete_internal(m_CurrentCache, kMemFile);
    m_CurrentCache = nullptr;
    SetCurrentCache(GetDefaultApplicationIdentifierForCache(), INT64_MAX);
    ClearTempFolder();
}

void CachingManager::SetCurrentCache(const std::string& name, int64_t maximumBytes)
{
    delete_internal(m_CurrentCache, kMemFile);
    m_CurrentCache = new (kMemFile, 16, __FILE__, __LINE__) Cache();
    // The renewed expiry goes into the cache's own folder, where ReadCacheIndex reads it.
    m_CurrentCache->ReadCacheIndex(name, false);
    m_CurrentCache->WriteCacheInfoFile(true);
    m_CurrentCache->SetMaximumBytes(maximumBytes);
    m_CurrentCache->ReadCacheIndex(name, true);
}

void CachingManager::DidUnloadAssetBundle(const std::string& folder)
{
    if (m_CurrentCache != nullptr)
        m_CurrentCache->DidUnloadAssetBundle(folder);
}

std::string CachingManager::GetTempFolder()
{
    const std::string temp = GetCachingManagerPath(kTempFolderName, true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return std::string();
    }
    return CreateUniqueTempDirectory(temp + "/", 100);
}

void CachingManager::ClearTempFolder()
{
    const std::string temp = GetCachingManagerPath(kTempFolderName, false);
    if (temp.empty() || !IsDirectoryCreated(temp))
        return;
    std::set<std::string> entries;
    GetFolderContentsAtPath(temp, kFileEnumerationAll, entries);
    for (const std::string& entry : entries)
    {
        if (IsFileCreated(AppendPathName(entry, kLockFileName)) && IsFileOrDirectoryInUse(entry))
            continue;
        DeleteFileOrDirectory(entry);
    }
}

bool CachingManager::MoveTempFolder(const std::string& from, const std::string& to)
{
    FileSystemEntry source(from.c_str());
    FileSystemEntry destination(to.c_str());
    if (destination.Exists())
    {
        ErrorString(Format("Unable to move cache folder '%s' to '%s': destination exists", from.c_str(), to.c_str()).c_str());
        return false;
    }
    if (!source.Move(destination, 0))
    {
        ErrorString(Format("Unable to move cache folder '%s' to '%s': error code - %d", from.c_str(), to.c_str(), source.LastError()).c_str());
        return false;
    }
    SetFileFlags(to, 1, 0);
    return true;
}

uint64_t CachingManager::WriteInfoFile(const std::string& folder, const std::vector<std::string>& names, std::optional<int64_t> time)
{
    std::string text = Format("-1\n%d\n%d\n", (int32_t)time.value_or(GenerateTimeStamp()), (int32_t)names.size());
    for (const std::string& name : names)
        text += name + "\n";
    return WriteTextFile(AppendPathName(folder, kInfoFileName), text);
}

bool CachingManager::ReadInfoFile(const std::string& folder, int64_t* time, std::vector<std::string>* names)
{
    std::string text;
    if (!ReadStringFromFile(&text, AppendPathName(folder, kInfoFileName)))
        return false;
    std::vector<std::string> lines;
    Split(text, '\n', lines);
    int64_t marker = 0;
    if (lines.empty() || !ParseNumber(lines[0], marker) || marker >= 0)
        return false;
    int32_t stamp = 0;
    int32_t count = 0;
    if (lines.size() < 3 || !ParseNumber(lines[1], stamp) || !ParseNumber(lines[2], count))
        return false;
    if (time != nullptr)
        *time = stamp;
    if (names == nullptr)
        return true;
    // The count comes from the file: it may not promise more names than follow.
    if (count < 0 || (size_t)count > lines.size() - 3)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

int64_t CachingManager::GenerateTimeStamp()
{
    return (int64_t)std::time(nullptr);
}

CachingManager& GetCachingManager()
{
    CachingManager* manager = s_CachingManager.load(std::memory_order_acquire);
    if (manager != nullptr)
        return *manager;
    Mutex::AutoLock lock(GetCachingManagerCreationMutex());
    manager = s_CachingManager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        manager = new (kMemFile, 16, __FILE__, __LINE__) CachingManager();
        manager->Reset();
        s_CachingManager.store(manager, std::memory_order_release);
    }
    return *manager;
}
