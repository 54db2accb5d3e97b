#pragma once
// The platform's download object behind WWW: one request on the web-request
// transport, the response collected in memory, progress, time left, upload
// progress, response headers and errors.
//
// Threads: the transport's callbacks run on its connection thread and write
// the buffer (under its mutex) and the progress values (atomics); every
// getter may be called from any other thread at any time. The destructor
// waits until no callback runs any more.

#include <atomic>
#include <string>

#include "Runtime/Export/WWW.h"
#include "PlatformDependent/iPhonePlayer/WebRequest/Transports/TransportiPhone.h"
#include "Runtime/WebRequest/DownloadHandler/DownloadHandlerBuffer.h"
#include "Runtime/WebRequest/Helpers/HeaderHelper.h"
#include "Runtime/WebRequest/Helpers/ResponseHelper.h"
#include "Runtime/WebRequest/Helpers/StatusHelper.h"
#include "Runtime/WebRequest/UploadHandler/UploadHandlerRaw.h"

class iPhoneWWW;

class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* bytes, size_t length)
        : UploadHandlerRaw(bytes, length), m_Owner(owner) {}
    void OnSentData(uint64_t bytesSent) override;

private:
    iPhoneWWW& m_Owner;
};

class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW& owner) : m_Owner(owner) {}
    void OnReceiveContentLength(uint64_t length) override;
    bool OnReceiveData(const void* bytes, size_t count) override;
    void OnCompleteContent() override;
    uint64_t GetExpectedSize() const { return m_ExpectedSize.load(std::memory_order_relaxed); }

private:
    iPhoneWWW& m_Owner;
    std::atomic<uint64_t> m_ExpectedSize{0};
};

class iPhoneWWW : public WWW
{
public:
    // Starts the request at once: POST when there is post data of a length
    // above 0, else GET. postLength -1: no post data.
    iPhoneWWW(const char* url, const char* postData, int postLength, const HeaderMap& headers, bool cached,
              const Hash128& cacheVersion, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    // 0 once the content is complete, else the last estimate.
    double GetETA() const override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    float GetProgress() const override;
    // 1 once response data has arrived, else the share of the body sent.
    float GetUploadProgress() const override;
    // The transport's error text, else the base's.
    std::string GetError() const override;
    std::string GetUrl() const override { return m_Url; }
    std::string GetResponseHeaders() const override { return m_Response.GetAllHeaders(); }
    int64_t GetResponseStatusCode() const { return m_Response.GetStatusCode(); }
    bool HasDownloadedOrMayBlock() override;
    // Waits until the transfer has completed, failed or been aborted, and
    // then for a bundle stream to take the last of the data.
    void BlockUntilDone() override;
    int GetType() const override { return kWWWTypePlatform; }
    // Aborted, failed, or done with the content complete.
    bool IsDownloadingDone() const override;
    size_t GetEstimatedDownloadSize() const { return size_t(m_DownloadBuffer->GetExpectedSize()); }
    bool HasUploadHandler() const { return m_UploadHandler != nullptr; }

protected:
    ~iPhoneWWW() override;

private:
    friend class iPhoneWWWUploadHandler;
    friend class iPhoneWWWDownloadBuffer;

    void DoInit(const char* url, const char* postData, int postLength, const HeaderMap& headers);

    std::string m_Url;
    iPhoneWWWUploadHandler* m_UploadHandler = nullptr;
    iPhoneWWWDownloadBuffer* m_DownloadBuffer = nullptr;
    StatusHelper m_Status;
    HeaderHelper m_ResponseHeaders;
    ResponseHelper m_Response{m_Status, m_ResponseHeaders};
    TransportiPhone m_Transport;
    double m_StartTime = 0.0;
    std::atomic<double> m_Eta{0.0};
    std::atomic<double> m_UploadProgress{0.0};
    std::atomic<bool> m_DataReceived{false};
};
