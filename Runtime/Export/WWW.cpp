#include "Runtime/Export/WWW.h"

#include <cstring>
#include <limits>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Export/ZuvevWebStream.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

namespace
{
// "ZuvevArchive" and its zero: fewer bytes cannot tell every signature apart
// from a prefix of another.
const size_t kArchiveSignatureTestSize = 13;
}

WWW::WWW(bool cached, const Hash128& cacheVersion, uint32_t crc)
    : m_Cached(cached), m_CacheVersion(cacheVersion), m_CRC(crc)
{
}

WWW::~WWW()
{
    if (ZuvevWebStream* stream = m_WebStream.load())
        stream->Release();
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

WWW::HeaderMap WWW::PrepareHeaders(const char* url, const HeaderMap& headers)
{
    HeaderMap prepared = headers;
    if (url != nullptr && strlen(url) >= 4 && strncmp(url, "http", 4) == 0)
        prepared[ZUVEV_VERSION_HEADER] = ZUVEV_VERSION_TEXT;
    return prepared;
}

bool WWW::IsDone() const
{
    ZuvevWebStream* stream = GetZuvevWebStream();
    if (stream == nullptr)
        return IsDownloadingDone();
    return stream->IsFinished() || (IsDownloadingDone() && !const_cast<WWW*>(this)->HasDownloadedOrMayBlock());
}

void WWW::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Error = error;
}

bool WWW::IsCached() const
{
    ZuvevWebStream* stream = GetZuvevWebStream();
    return stream != nullptr ? stream->IsCached() : m_Cached;
}

ThreadPriority WWW::GetThreadPriority() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ThreadPriority;
}

void WWW::SetThreadPriority(ThreadPriority priority)
{
    Mutex::AutoLock lock(m_Mutex);
    m_ThreadPriority = priority;
    if (ZuvevWebStream* stream = GetZuvevWebStream())
        stream->SetDecompressionPriority(priority);
}

size_t WWW::GetEstimatedDownloadSize() const
{
    ZuvevWebStream* stream = GetZuvevWebStream();
    return stream != nullptr ? stream->GetEstimatedDownloadSize() : 0;
}

void WWW::FeedZuvevWebStream(bool allData)
{
    if (!m_StreamTested)
    {
        LockPartialData();
        const size_t size = GetPartialSize();
        bool archive = false;
        if (size >= kArchiveSignatureTestSize || allData)
            m_StreamTested = true;
        if (m_StreamTested && size > 0)
        {
            FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemTempAlloc, kFilePermissionRead,
                                                                      const_cast<uint8_t*>(GetPartialData()), size, false);
            FileAccessor file;
            if (file.Open(entry, kFilePermissionRead))
            {
                archive = ArchiveStorageHeader::IsArchiveFile(file);
                file.Close();
            }
        }
        UnlockPartialData();
        if (archive)
        {
            ZuvevWebStream* stream = new ZuvevWebStream(GetUrl(), m_CacheVersion, m_CRC, m_Cached);
            stream->Retain();
            Mutex::AutoLock lock(m_Mutex);
            stream->SetDecompressionPriority(m_ThreadPriority);
            m_WebStream.store(stream, std::memory_order_release);
        }
    }
    ZuvevWebStream* stream = GetZuvevWebStream();
    if (stream == nullptr)
        return;
    LockPartialData();
    const size_t size = GetPartialSize();
    stream->FeedDownloadData(GetPartialData() + m_BytesFed, size - m_BytesFed, allData);
    m_BytesFed = size;
    UnlockPartialData();
}

std::string WWW::GetResponseHeaders() const
{
    return m_ResponseHeaders;
}

std::string WWW::GetCachedErrorString() const
{
    Mutex::AutoLock lock(m_Mutex);
    ZuvevWebStream* stream = GetZuvevWebStream();
    if (m_Error.empty() && stream != nullptr && stream->HasFailed())
        m_Error = stream->GetError() + " URL: " + GetUrl();
    return m_Error;
}

namespace
{
// What a completion call holds: a reference to the download, the caller's
// function and its user data with their cleanup.
struct WWWDelayCall
{
    WWW* www;
    WWW::DoneCallback* callback;
    void* userData;
    WWW::CleanupCallback* cleanup;
    // Set while callback runs. A cancel in that time (the resumed coroutine
    // stopping itself) only marks the record: it stays allocated until the
    // callback has returned, so that no new record can take its address
    // before DelayedCallCallback has finished with it.
    bool running = false;
    bool cancelledWhileRunning = false;

    static void Cleanup(void* record)
    {
        WWWDelayCall* call = static_cast<WWWDelayCall*>(record);
        if (call->running)
        {
            call->cancelledWhileRunning = true;
            return;
        }
        call->www->Release();
        if (call->cleanup != nullptr && call->userData != nullptr)
            call->cleanup(call->userData);
        delete call;
    }
    static bool IsRecord(void* record, void* wanted) { return record == wanted; }
    static bool IsFor(void* record, void* userData) { return static_cast<WWWDelayCall*>(record)->userData == userData; }
};
}

void WWW::DelayedCallCallback(Object* object, void* record)
{
    WWWDelayCall* call = static_cast<WWWDelayCall*>(record);
    if (!call->www->IsDone())
        return;
    call->running = true;
    call->callback(object, call->userData);
    call->running = false;
    if (call->cancelledWhileRunning)
    {
        // Already out of the queue: only the cleanup is left.
        WWWDelayCall::Cleanup(call);
        return;
    }
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(object), &WWW::DelayedCallCallback, &WWWDelayCall::IsRecord,
                                              record);
}

void WWW::CallWhenDone(DoneCallback* callback, Object* object, void* userData, CleanupCallback* cleanup)
{
    Retain();
    WWWDelayCall* record = new WWWDelayCall{this, callback, userData, cleanup};
    CallDelayed(&WWW::DelayedCallCallback, PPtr<Object>(object), 0.0F, record, -1.0F, &WWWDelayCall::Cleanup,
                DelayedCallManager::kRunInFrame | DelayedCallManager::kWaitForNextFrame);
}

void WWW::CancelCallWhenDone(Object* object, void* userData)
{
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(object), &WWW::DelayedCallCallback, &WWWDelayCall::IsFor, userData);
}

double CalculateEta(double bytesDone, double bytesTotal, double startTime)
{
    double remaining = bytesTotal - bytesDone;
    if (remaining < 0.0)
        remaining = 0.0;
    double elapsed = GetTimeSinceStartup() - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    double rate = bytesDone / elapsed;
    if (rate == 0.0)
        return std::numeric_limits<double>::infinity();
    return remaining / rate;
}
