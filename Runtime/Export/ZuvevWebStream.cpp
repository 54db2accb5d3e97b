#include "Runtime/Export/ZuvevWebStream.h"

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
Mutex gZuvevWebStreamsMutex;
ZuvevWebStream* s_pZuvevWebStreams = nullptr;  // the sentinel; null before start-up and after shutdown

RegisterRuntimeInitializeAndCleanup s_WebStreamsRegistration(
    [](void*) { InitializeZuvevWebStreams(); }, [](void*) { CleanupZuvevWebStreams(); });
}

ZuvevWebStream::ZuvevWebStream()
{
    m_Previous = this;
    m_Next = this;
}

ZuvevWebStream::ZuvevWebStream(const std::string& url, const Hash128& version, uint32_t crc, bool cached)
{
    m_Operation = new AssetBundleLoadFromStreamAsyncOperation(url);
    if (cached)
        m_Operation->SetDiskCacheKey(Cache::URLToPath(url, version));
    m_Operation->SetExpectedCRC(crc);
    m_Operation->SetThreadedConversion(true);

    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    if (s_pZuvevWebStreams != nullptr)
    {
        m_Next = s_pZuvevWebStreams;
        m_Previous = s_pZuvevWebStreams->m_Previous;
        m_Previous->m_Next = this;
        s_pZuvevWebStreams->m_Previous = this;
    }
}

ZuvevWebStream::~ZuvevWebStream()
{
    if (m_Operation != nullptr)
    {
        // The creator's reference and the one meant for the script-side request.
        m_Operation->Release();
        m_Operation->Release();
    }
}

void ZuvevWebStream::Retain()
{
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    ++m_RefCount;
}

void ZuvevWebStream::Release()
{
    {
        Mutex::AutoLock lock(gZuvevWebStreamsMutex);
        if (--m_RefCount > 0)
            return;
        Unlink();
    }
    delete this;
}

void ZuvevWebStream::Unlink()
{
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = nullptr;
    m_Next = nullptr;
}

bool ZuvevWebStream::IsListed() const
{
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    return m_Next != nullptr;
}

void ZuvevWebStream::FeedDownloadData(const void* bytes, size_t count, bool allData)
{
    if (m_Operation == nullptr)
        return;
    m_BytesFed.fetch_add(uint32_t(count));
    if (!m_Operation->FeedStream(bytes, count))
    {
        Mutex::AutoLock lock(m_ErrorMutex);
        m_Error = m_Operation->GetResultStr();
        m_Failed.store(true);
    }
    if (!m_Failed.load() && allData)
    {
        if (m_Operation->FinalizeStream())
        {
            m_Cached.store(m_Operation->IsFolderCached());
        }
        else
        {
            Mutex::AutoLock lock(m_ErrorMutex);
            m_Error = m_Operation->GetResultStr();
            m_Failed.store(true);
        }
    }
    if (allData)
        m_AllDataFed.store(true);
}

std::string ZuvevWebStream::GetError() const
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_Error;
}

size_t ZuvevWebStream::GetEstimatedDownloadSize() const
{
    return m_Operation != nullptr ? size_t(m_Operation->GetExpectedStreamSize()) : 0;
}

void ZuvevWebStream::SetDecompressionPriority(ThreadPriority priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(int(priority));
}

void ZuvevWebStream::UpdateProgress()
{
    if (m_Failed.load() || m_Operation == nullptr || !m_AllDataFed.load())
        return;
    m_Finished.store(true);
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    Unlink();
}

void ZuvevWebStream::WaitForThreadDecompression(const std::function<bool()>& transferEnded)
{
    while (!m_AllDataFed.load() && !m_Failed.load() && !(transferEnded && transferEnded()))
        Thread::Sleep(0.001);
    UpdateProgress();
}

void InitializeZuvevWebStreams()
{
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    if (s_pZuvevWebStreams == nullptr)
        s_pZuvevWebStreams = new ZuvevWebStream();
}

void CleanupZuvevWebStreams()
{
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    if (s_pZuvevWebStreams == nullptr)
        return;
    ZuvevWebStream* stream = s_pZuvevWebStreams->m_Next;
    while (stream != s_pZuvevWebStreams)
    {
        ZuvevWebStream* next = stream->m_Next;
        stream->m_Previous = nullptr;
        stream->m_Next = nullptr;
        stream = next;
    }
    delete s_pZuvevWebStreams;
    s_pZuvevWebStreams = nullptr;
}

void UpdateAllZuvevWebStreams()
{
    Mutex::AutoLock lock(gZuvevWebStreamsMutex);
    if (s_pZuvevWebStreams == nullptr)
        return;
    ZuvevWebStream* stream = s_pZuvevWebStreams->m_Next;
    while (stream != s_pZuvevWebStreams)
    {
        ZuvevWebStream* next = stream->m_Next;
        stream->UpdateProgress();
        stream = next;
    }
}
