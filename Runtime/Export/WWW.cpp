#include "Runtime/Export/WWW.h"

#include <cstring>
#include <limits>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/DelayedCallManager.h"

WWW::WWW(bool cached, const Hash128& cacheVersion, uint32_t crc)
    : m_Cached(cached), m_CacheVersion(cacheVersion), m_CRC(crc)
{
}

WWW::~WWW()
{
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

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

std::string WWW::GetResponseHeaders() const
{
    return m_ResponseHeaders;
}

std::string WWW::GetCachedErrorString() const
{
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

    static void Cleanup(void* record)
    {
        WWWDelayCall* call = static_cast<WWWDelayCall*>(record);
        call->www->Release();
        if (call->cleanup != nullptr && call->userData != nullptr)
            call->cleanup(call->userData);
        delete call;
    }
    static bool IsRecord(void* record, void* wanted) { return record == wanted; }
};
}

void WWW::DelayedCallCallback(Object* object, void* record)
{
    WWWDelayCall* call = static_cast<WWWDelayCall*>(record);
    if (!call->www->IsDone())
        return;
    call->callback(object, call->userData);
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
