#pragma once
// Loads a bundle that arrives as a byte stream (a download): the converter
// writes it as the archive "__data" in a folder of its own (a new disk-cache
// item when a cache key is set, else a temporary folder in "mem:/") guarded
// by a "__lock" file; at the end the CRC is checked, a cached item is moved
// into place, and the archive is opened for the main-thread completion.
//
// Threads: FeedStream and FinalizeStream on the thread that receives the
// data; the converter calls the listener methods on its own thread (or on
// the feeding thread when the conversion is not threaded); progress and
// priority from any thread (a priority reaches the conversion thread with
// the next fed bytes).

#include <string>

#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/File/File.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageConverter.h"

class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation, public IArchiveStorageConverterListener
{
public:
    explicit AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName);
    // Destroys the converter and closes the lock file before the base cleans up.
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    // The next bytes; false once the load failed (result 9 when the converter refuses them).
    bool FeedStream(const void* data, size_t size);
    // After the last bytes: completes the archive, checks the CRC, moves a
    // cached item into place and opens the archive. False on failure.
    bool FinalizeStream();
    uint64_t GetExpectedStreamSize() const;

    float GetProgress() override;
    void SetPriority(int priority) override;

    // The cache item folder name (Cache::URLToPath); empty: a memory folder.
    void SetDiskCacheKey(const std::string& key) { m_DiskCacheKey = key; }
    void SetThreadedConversion(bool threaded) { m_ThreadedConversion = threaded; }

    bool OnArchiveStorageBlocksInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader* reader) override;
    bool OnArchiveStorageDirectoryInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader* reader) override;

private:
    // On the conversion's thread: the converter is the listener's argument.
    bool TryInitializeDiskCache(const ArchiveStorageConverter& converter);
    bool TryInitializeMemoryCache(const ArchiveStorageConverter& converter);
    static std::string CreateTempOutputDirectory(const ArchiveStorageConverter& converter, const std::string& base);
    bool FinalizeArchiveCreator();
    bool MoveFilesToCachePath();
    void CloseLockFile();

    ArchiveStorageConverter* m_Converter;  // owned; made by the first FeedStream, gone after FinalizeStream
    mutable Mutex m_ConverterMutex;        // the converter's life against progress and priority queries
    // Under the mutex: a priority the converter's thread has not been given
    // yet. The feeding thread, which starts and joins that thread, applies it
    // with the next bytes.
    bool m_PriorityChanged = false;
    File m_LockFile;
    std::string m_DiskCacheKey;
    bool m_ThreadedConversion;
};
