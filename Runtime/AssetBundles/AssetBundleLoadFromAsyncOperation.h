#pragma once
// The part of an asynchronous bundle load that does not depend on where the
// bytes come from: the result code and text (the first failure wins), the
// CRC check over the opened archive, and the main-thread completion that
// mounts the archive under "archive:/", opens its serialized files, runs the
// compatibility tests and creates and registers the AssetBundle object.
//
// Threads: the result and its text may be read on any thread; the archive is
// opened on the thread that finishes the stream; IntegrateMainThread on the
// main thread. The bundle's instance ID is published last.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Threads/Mutex.h"

class ArchiveStorageReader;

class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    enum AssetBundleLoadResult
    {
        kSuccess = 0,
        kCancelled = 1,
        kCRCMismatch = 2,
        kCacheSetupFailed = 3,
        kNotAValidBundle = 4,
        kNoSerializedData = 5,
        kIncompatible = 6,
        kAlreadyLoaded = 7,
        kReadFailed = 8,
        kDecompressionFailed = 9,
    };

    // bundleName names the bundle in messages (the download URL). The
    // operation starts with two references: the creator's and the one the
    // script-side request gives back.
    explicit AssetBundleLoadFromAsyncOperation(const std::string& bundleName);
    // Releases a reader it still owns; a folder no bundle took over goes back
    // to the cache or is deleted.
    ~AssetBundleLoadFromAsyncOperation() override;

    // The fixed text of a result code for a bundle.
    static std::string GetResultText(int code, const std::string& bundleName);
    // Ignored once a non-zero result is set. A non-zero code keeps the text
    // (the code's own text when null) and logs it as an error, but a cancel.
    void SetResult(int code, const char* text = nullptr);
    int GetResult() const { return m_Result.load(std::memory_order_acquire); }
    // The stored result text; empty while there is none.
    std::string GetResultStr() const;

    // 0 success; 1 the archive cannot serve as a bundle directly (no
    // directory yet, or stream-compressed blocks); -1 it cannot be opened or
    // fails the CRC.
    int InitializeAssetBundleStorage(const std::string& path);
    // True without an expected CRC; false (result 2) when the archive's data differs.
    bool IsCrc32Valid();
    // The main-thread completion: true when the bundle was made and registered.
    bool TryToLoadAndInitializeAssetBundle();

    void Perform() override {}
    void IntegrateMainThread() override { TryToLoadAndInitializeAssetBundle(); }

    // The created bundle's instance ID; 0 until then.
    int GetAssetBundleInstanceID() const { return m_AssetBundle.load(std::memory_order_acquire); }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    void SetCompatibilityChecks(bool enabled) { m_CompatibilityChecks = enabled; }
    const std::string& GetFolderPath() const { return m_FolderPath; }
    bool IsFolderCached() const { return m_FolderIsCached; }
    const std::string& GetBundleName() const { return m_BundleName; }

protected:
    bool InitializeAssetBundle(const std::string& path);
    void ReleaseReader();

    std::string m_FolderPath;
    bool m_FolderIsCached;
    ArchiveStorageReader* m_Reader;
    std::atomic<int> m_AssetBundle;
    uint32_t m_ExpectedCRC;
    std::atomic<int> m_Result;
    mutable Mutex m_ResultTextMutex;
    std::string m_ResultText;
    std::string m_BundleName;
    bool m_CompatibilityChecks;
};
