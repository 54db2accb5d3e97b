#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Export/ZuvevWebStream.h"

WWW* WWW::Create(const char* url, const char* postData, int postLength, const HeaderMap& headers, bool firstFlag,
                 bool cached, const Hash128& cacheVersion, uint32_t crc)
{
    return new iPhoneWWW(url, postData, postLength, PrepareHeaders(url, headers), cached, cacheVersion, crc);
}

void iPhoneWWWUploadHandler::OnSentData(uint64_t bytesSent)
{
    m_Owner.m_UploadProgress.store(GetLength() == 0 ? 1.0 : double(float(bytesSent) / float(GetLength())),
                                   std::memory_order_relaxed);
}

void iPhoneWWWDownloadBuffer::OnReceiveContentLength(uint64_t length)
{
    uint64_t expected = length != 0 ? length : uint64_t(m_Owner.WWW::GetEstimatedDownloadSize());
    m_ExpectedSize.store(expected, std::memory_order_relaxed);
    DownloadHandlerBuffer::OnReceiveContentLength(expected);
}

bool iPhoneWWWDownloadBuffer::OnReceiveData(const void* bytes, size_t count)
{
    m_Owner.m_DataReceived.store(true, std::memory_order_relaxed);
    if (!DownloadHandlerBuffer::OnReceiveData(bytes, count))
        return false;
    m_Owner.m_Eta.store(CalculateEta(double(GetLength()), double(GetExpectedSize()), m_Owner.m_StartTime),
                        std::memory_order_relaxed);
    m_Owner.FeedZuvevWebStream(false);
    // The length arrives before any data, so a bundle stream's archive size
    // can only stand in for a missing one once the stream has read its header.
    if (GetExpectedSize() == 0)
        if (uint64_t estimate = m_Owner.WWW::GetEstimatedDownloadSize())
            OnReceiveContentLength(estimate);
    return true;
}

void iPhoneWWWDownloadBuffer::OnCompleteContent()
{
    m_Owner.FeedZuvevWebStream(true);
    DownloadHandlerBuffer::OnCompleteContent();
}

iPhoneWWW::iPhoneWWW(const char* url, const char* postData, int postLength, const HeaderMap& headers, bool cached,
                     const Hash128& cacheVersion, uint32_t crc)
    : WWW(cached, cacheVersion, crc)
{
    DoInit(url, postData, postLength, headers);
}

void iPhoneWWW::DoInit(const char* url, const char* postData, int postLength, const HeaderMap& headers)
{
    m_StartTime = GetTimeSinceStartup();
    if (postData != nullptr && postLength > 0)
        m_UploadHandler = new iPhoneWWWUploadHandler(*this, postData, size_t(postLength));
    m_Url = url != nullptr ? url : "";
    HeaderHelper requestHeaders(headers);
    m_DownloadBuffer = new iPhoneWWWDownloadBuffer(*this);
    m_Transport.DoRequest(m_Url.c_str(), TransportiPhone::kCompleteContentOnFinish,
                          m_UploadHandler != nullptr ? kWebRequestMethodPOST : kWebRequestMethodGET, nullptr, false, false,
                          &requestHeaders, m_UploadHandler, m_DownloadBuffer, &m_Response, false);
}

iPhoneWWW::~iPhoneWWW()
{
    m_Transport.Finalize();
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_DownloadBuffer->Release();
}

const uint8_t* iPhoneWWW::GetData()
{
    return m_DownloadBuffer->GetBytes();
}

const uint8_t* iPhoneWWW::GetPartialData() const
{
    return m_DownloadBuffer->GetBytes();
}

size_t iPhoneWWW::GetSize()
{
    return m_DownloadBuffer->GetLength();
}

size_t iPhoneWWW::GetPartialSize() const
{
    return m_DownloadBuffer->GetLength();
}

double iPhoneWWW::GetETA() const
{
    if (m_DownloadBuffer->IsContentComplete())
        return 0.0;
    return m_Eta.load(std::memory_order_relaxed);
}

void iPhoneWWW::LockPartialData()
{
    m_DownloadBuffer->Lock();
}

void iPhoneWWW::UnlockPartialData()
{
    m_DownloadBuffer->Unlock();
}

void iPhoneWWW::Cancel()
{
    m_Transport.Abort();
}

float iPhoneWWW::GetProgress() const
{
    return m_DownloadBuffer->GetProgress();
}

float iPhoneWWW::GetUploadProgress() const
{
    if (m_DataReceived.load(std::memory_order_relaxed))
        return 1.0F;
    return float(m_UploadProgress.load(std::memory_order_relaxed));
}

std::string iPhoneWWW::GetError() const
{
    std::string error = m_Transport.GetSystemError();
    return error.empty() ? WWW::GetError() : error;
}

bool iPhoneWWW::HasDownloadedOrMayBlock()
{
    return m_DownloadBuffer->IsContentComplete();
}

void iPhoneWWW::BlockUntilDone()
{
    m_Transport.BlockUntilDone();
    if (ZuvevWebStream* stream = GetZuvevWebStream())
        stream->WaitForThreadDecompression([this] { return m_Transport.IsDone() || m_Transport.IsAborted(); });
}

bool iPhoneWWW::IsDownloadingDone() const
{
    if (m_Transport.IsAborted())
        return true;
    // A failed transfer never completes its content; it is done all the same.
    return m_Transport.IsDone() && (m_DownloadBuffer->IsContentComplete() || !m_Transport.GetSystemError().empty());
}
