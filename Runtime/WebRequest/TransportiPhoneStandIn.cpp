#include "Runtime/WebRequest/TransportiPhoneStandIn.h"

namespace
{
    TransportiPhone& Transport(void* udata) { return *static_cast<TransportiPhone*>(udata); }

    void InstallReportsOnce()
    {
        static const bool installed = [] {
            ZuvevWWWReports reports;
            reports.receivedResponse = ZuvevReportWWWReceivedResponse;
            reports.receivedData = ZuvevReportWWWReceivedData;
            reports.sentData = ZuvevReportWWWSentData;
            reports.statusError = ZuvevReportWWWStatusError;
            reports.finishedLoadingData = ZuvevReportWWWFinishedLoadingData;
            ZuvevShellSetWWWReports(&reports);
            return true;
        }();
        (void)installed;
    }

    const char* MethodText(int method, const char* customMethod)
    {
        if (customMethod != nullptr)
            return customMethod;
        switch (method)
        {
        case TransportiPhone::kHttpVerbGET: return "GET";
        case TransportiPhone::kHttpVerbPOST: return "POST";
        case TransportiPhone::kHttpVerbPUT: return "PUT";
        case TransportiPhone::kHttpVerbHEAD: return "HEAD";
        default: return "unknown";
        }
    }

    // Bodies of a redirect the platform did not follow are not the content.
    bool IsRedirectStatus(long status) { return status >= 300 && status <= 307 && status != 304 && status != 306; }
}

TransportiPhone::~TransportiPhone()
{
    Finalize();
    ZuvevDestroyWWWConnection(Connection());
}

ZuvevWWWConnection* TransportiPhone::Connection() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Connection;
}

void TransportiPhone::DoRequest(const std::string& url, int64_t contentLength, int method, const char* customMethod,
                                const HeaderHelper& headers, UploadHandlerRaw* upload, DownloadHandler* download,
                                ResponseHelper* response, bool wait)
{
    InstallReportsOnce();
    m_Upload = upload;
    m_Download = download;
    m_Response = response;
    ZuvevWWWHeaders fields;
    for (const auto& header : headers.GetHeaders())
        fields.emplace_back(header.first, header.second);
    ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(this, MethodText(method, customMethod), &fields, url.c_str());
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connection = connection;
    }
    const uint8_t* body = upload != nullptr ? upload->GetBytes() : nullptr;
    ZuvevSendWWWConnection(connection, body, upload != nullptr ? unsigned(upload->GetLength()) : 0, wait);
}

void TransportiPhone::Abort()
{
    ZuvevWWWConnection* connection = Connection();
    if (connection == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Aborted = true;
    }
    ZuvevShouldCancelWWW(connection);
}

void TransportiPhone::Finalize()
{
    // Returns once no report runs; none follows.
    ZuvevShouldCancelWWW(Connection());
}

void TransportiPhone::BlockUntilDone()
{
    ZuvevBlockWWWConnectionUntilDone(Connection());
}

bool TransportiPhone::IsDone() const
{
    return ZuvevBlockWWWConnectionIsDone(Connection()) != 0;
}

bool TransportiPhone::IsAborted() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Aborted;
}

std::string TransportiPhone::GetSystemError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Error;
}

void ZuvevReportWWWReceivedResponse(void* udata, int status, unsigned expectedLength, const char* headerText)
{
    TransportiPhone& transport = Transport(udata);
    {
        std::lock_guard<std::mutex> lock(transport.m_Mutex);
        transport.m_Status = status;
    }
    if (transport.m_Response != nullptr)
        transport.m_Response->SetResponse(status, headerText != nullptr ? headerText : "");
    if (expectedLength != 0 && transport.m_Download != nullptr)
    {
        transport.m_ExpectedLength = expectedLength;
        transport.m_Download->OnReceiveContentLength(expectedLength);
    }
}

void ZuvevReportWWWReceivedData(void* udata, const void* bytes, unsigned length, unsigned expectedLength)
{
    TransportiPhone& transport = Transport(udata);
    long status;
    {
        std::lock_guard<std::mutex> lock(transport.m_Mutex);
        if (transport.m_Aborted)
            return;
        status = transport.m_Status;
    }
    if (IsRedirectStatus(status) || transport.m_Download == nullptr || transport.m_OutOfMemory)
        return;
    if (expectedLength != 0 && expectedLength != transport.m_ExpectedLength)
    {
        transport.m_ExpectedLength = expectedLength;
        transport.m_Download->OnReceiveContentLength(expectedLength);
    }
    if (!transport.m_Download->OnReceiveData(bytes, length))
        transport.m_OutOfMemory = true;
}

void ZuvevReportWWWSentData(void* udata, unsigned totalWritten, unsigned)
{
    TransportiPhone& transport = Transport(udata);
    if (transport.m_Upload != nullptr)
        transport.m_Upload->OnSentData(size_t(totalWritten));
}

void ZuvevReportWWWStatusError(void* udata, int code, const char* message)
{
    TransportiPhone& transport = Transport(udata);
    // A status of 400 or more is an answer; a negative code a failure.
    if (code < 0)
        transport.m_Failed = true;
    std::lock_guard<std::mutex> lock(transport.m_Mutex);
    transport.m_Status = code;
    if (message != nullptr)
        transport.m_Error = message;
}

void ZuvevReportWWWFinishedLoadingData(void* udata)
{
    TransportiPhone& transport = Transport(udata);
    if (transport.m_OutOfMemory)
    {
        std::lock_guard<std::mutex> lock(transport.m_Mutex);
        transport.m_Error = "out of memory for the response";
    }
    // A failed request never completes its content.
    else if (!transport.m_Failed && transport.m_Download != nullptr)
        transport.m_Download->OnCompleteContent();
    transport.m_Download = nullptr;
}
