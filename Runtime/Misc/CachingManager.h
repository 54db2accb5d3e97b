#pragma once
// The disk cache of downloaded bundles, below the application's Library
// folder in "ZuvevCache": one folder per cache (the default "Shared"), one
// item folder per URL and version (named by Cache::URLToPath) with its text
// info file "__info", a cache info file per cache, and "Temp" for items being
// written (each guarded by a "__lock" file). A Cache keeps the index of its
// items ordered by last use and frees space least recently used first,
// skipping items in use. An empty Library folder disables the disk cache
// (every path below is then empty).
//
// Threads: any. A cache's numbers, index and loaded set change under its
// mutex; its index is read on its own thread "ReadCacheIndex". Folder
// creation below the root is serialised by one process-wide mutex.

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Hash128.h"

// The cache root (Library folder + "ZuvevCache"); empty without a Library folder.
std::string GetPlatformCachePath();
// The root joined with path (the root itself for an empty path). create:
// makes the folder and its parents when missing; empty when that fails or
// the root is empty.
std::string GetCachingManagerPath(const std::string& path, bool create);
// The bytes of the files below a folder; 0 for anything but a folder.
uint64_t GetFolderSizeRecursive(const std::string& path);

class Cache
{
public:
    struct CachedFile
    {
        std::string path;
        uint64_t size;
        int32_t version;  // the number after the folder name's last '@'; 0 without
        int64_t time;     // last use, seconds since 1970
    };

    Cache();
    // Stops the index thread after its current folder and joins it.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Names the cache and reads its info file; threaded, the index is rebuilt
    // from the cache folder on the "ReadCacheIndex" thread (IsReady until then false).
    bool ReadCacheIndex(const std::string& name, bool threaded);
    // The item folder of a name in this cache (the cache folder for an empty
    // name); empty for a name that is not a single folder name, or when the
    // folder is missing and cannot be made.
    std::string GetFolder(const std::string& name, bool create) const;
    // The item folder name of a URL: the SHA-1 text of its last component
    // (cut at '?'), followed by the version's hex text when it is not zero.
    static std::string URLToPath(const std::string& url, const Hash128& version);

    // Indexes an item folder, unless its info file says it expired: then it is deleted.
    void AddToCache(const std::string& folder, uint64_t size);
    void UpdateTimestamp(const std::string& folder, int64_t time);
    // Deletes least recently used items that are neither loaded nor in use
    // until bytes fit below the maximum; true when they fit.
    bool FreeSpace(uint64_t bytes);
    void DidLoadAssetBundle(const std::string& folder);
    void DidUnloadAssetBundle(const std::string& folder);
    // Only when the cache folder exists. renew: the expiry becomes now plus the delay.
    void WriteCacheInfoFile(bool renew);

    bool IsReady() const { return m_Ready.load(); }
    const std::string& GetName() const { return m_Name; }
    int64_t GetUsedBytes() const;
    int64_t GetMaximumBytes() const;
    void SetMaximumBytes(int64_t bytes);
    int64_t GetExpirationTime() const;
    // A copy of the index, least recently used first.
    std::vector<CachedFile> GetCachedFiles() const;

private:
    struct ByTime
    {
        bool operator()(const CachedFile& a, const CachedFile& b) const { return a.time < b.time; }
    };

    static void* ReadCacheIndexThreaded(void* userData);
    void ReadCacheInfoFile();
    void WriteCacheInfoFileLocked(bool renew);
    void StopIndexThread();

    std::string m_Name;
    Thread m_IndexThread;
    mutable Mutex m_Mutex;
    int64_t m_ExpirationTime;
    int64_t m_UsedBytes;
    int64_t m_MaximumBytes;
    int32_t m_ExpirationDelay;
    std::atomic<bool> m_Ready;
    bool m_IndexThreadStarted;  // joined before the next start and on destruction
    std::multiset<CachedFile, ByTime> m_Files;
    std::set<std::string> m_LoadedFolders;
};

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // The default cache ("Shared", no size limit) becomes current; "Temp" is emptied.
    void Reset();
    void SetCurrentCache(const std::string& name, int64_t maximumBytes);
    Cache& GetCurrentCache() { return *m_CurrentCache; }
    void DidUnloadAssetBundle(const std::string& folder);

    // A new unique folder below "Temp"; empty (logged) when "Temp" cannot be made.
    std::string GetTempFolder();
    // Deletes every entry of "Temp" but those whose "__lock" is held.
    void ClearTempFolder();
    // Fails (logged) when the destination exists or the move fails.
    bool MoveTempFolder(const std::string& from, const std::string& to);

    // Writes the item info file "__info" of a folder (time: now when absent);
    // the bytes written, 0 on failure.
    static uint64_t WriteInfoFile(const std::string& folder, const std::vector<std::string>& names,
                                  std::optional<int64_t> time = std::nullopt);
    // Reads it: false when missing or malformed, or when names are asked for
    // and the count is negative or larger than the lines that follow.
    static bool ReadInfoFile(const std::string& folder, int64_t* time, std::vector<std::string>* names);
    // Seconds since 1970.
    static int64_t GenerateTimeStamp();

    // Cached bundle archives are LZ4-compressed while this is on (from creation).
    bool GetCompression() const { return m_Compression; }
    void SetCompression(bool compression) { m_Compression = compression; }

private:
    Cache* m_CurrentCache;
    bool m_Compression;
};

// Made on first use, which may come from several threads at once (and resets it).
CachingManager& GetCachingManager();
