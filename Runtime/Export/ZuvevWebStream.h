#pragma once
// The bundle stream of a download whose data is an archive container: it
// pushes the bytes into a stream load operation as they arrive and tells
// when that operation has taken all of them. Reference counted; listed from
// construction in a global list, which the player loop walks once per frame
// (UpdateAllZuvevWebStreams) to mark streams whose data is all fed as
// finished. The list holds no reference.
//
// Threads: FeedDownloadData on the thread that receives the data (one at a
// time); everything else on any thread. The list and the reference counts
// are guarded by one recursive mutex; the flags are atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadPriority.h"
#include "Runtime/Utilities/Hash128.h"

class AssetBundleLoadFromStreamAsyncOperation;

class ZuvevWebStream
{
public:
    // Creates the stream load operation for the URL (converted on a thread
    // of its own; into a disk-cache item named after the URL and version when
    // cached) and appends the stream to the list, with no reference yet.
    ZuvevWebStream(const std::string& url, const Hash128& version, uint32_t crc, bool cached);

    void Retain();
    // The release from a count of 1 unlinks the stream and destroys it.
    void Release();

    // Counts the bytes and feeds them to the operation; with allData also
    // finishes the stream. A refused feed or a failed finish records the
    // operation's result text and fails the stream.
    void FeedDownloadData(const void* bytes, size_t count, bool allData);

    bool IsFinished() const { return m_Failed.load() || (m_AllDataFed.load() && m_Finished.load()); }
    bool IsCached() const { return m_Cached.load(); }
    bool HasFailed() const { return m_Failed.load(); }
    bool IsAllDataFed() const { return m_AllDataFed.load(); }
    // The operation's result text once the stream failed; empty otherwise.
    std::string GetError() const;
    // The expected archive size from the stream's header; 0 until known.
    size_t GetEstimatedDownloadSize() const;
    void SetDecompressionPriority(ThreadPriority priority);
    // The load operation; its main-thread completion makes the bundle.
    AssetBundleLoadFromStreamAsyncOperation* GetOperation() const { return m_Operation; }

    // Marks a stream whose data is all fed (and that has not failed) as
    // finished and takes it off the list.
    void UpdateProgress();
    // Waits, 1 ms at a time, until all data is fed, the stream has failed or
    // transferEnded answers true (a failed or aborted transfer never feeds
    // all of its data); then UpdateProgress.
    void WaitForThreadDecompression(const std::function<bool()>& transferEnded);

    bool IsListed() const;

private:
    friend void InitializeZuvevWebStreams();
    friend void CleanupZuvevWebStreams();
    friend void UpdateAllZuvevWebStreams();
    ZuvevWebStream();  // the list's sentinel
    ~ZuvevWebStream();
    ZuvevWebStream(const ZuvevWebStream&) = delete;
    ZuvevWebStream& operator=(const ZuvevWebStream&) = delete;
    void Unlink();  // under the list mutex

    ZuvevWebStream* m_Previous = nullptr;
    ZuvevWebStream* m_Next = nullptr;
    int m_RefCount = 0;  // under the list mutex
    std::atomic<uint32_t> m_BytesFed{0};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_AllDataFed{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_Cached{false};
    mutable Mutex m_ErrorMutex;
    std::string m_Error;
    AssetBundleLoadFromStreamAsyncOperation* m_Operation = nullptr;
};

// The list's sentinel, made at start-up and deleted at shutdown (both
// registered with the runtime's initialise and cleanup table). The cleanup
// only takes the listed streams off the list: their owners' releases free them.
void InitializeZuvevWebStreams();
void CleanupZuvevWebStreams();
// Once per frame, before preloading: UpdateProgress on every listed stream.
void UpdateAllZuvevWebStreams();
