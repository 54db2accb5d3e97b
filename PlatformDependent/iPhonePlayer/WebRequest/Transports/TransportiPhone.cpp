#include "PlatformDependent/iPhonePlayer/WebRequest/Transports/TransportiPhone.h"

#include "Runtime/Containers/dynamic_array.h"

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
        switch (method)
        {
        case kWebRequestMethodGET: return "GET";
        case kWebRequestMethodPOST: return "POST";
        case kWebRequestMethodPUT: return "PUT";
        case kWebRequestMethodHEAD: return "HEAD";
        case kWebRequestMethodCustom: return customMethod != nullptr ? customMethod : "unknown";
        default: return "unknown";
        }
    }

    enum BodyResult { kBodyReady, kBodyAborted, kBodyTooLarge };

    // The body as the upload handler transmits it, up to its first answer of 0.
    BodyResult CollectBody(UploadHandler& upload, dynamic_array<uint8_t>& body)
    {
        uint64_t left = upload.GetNumBytesLeft();
        if (left == 0)
            return kBodyReady;
        // The shell's send takes a 32-bit length.
        if (left > UINT32_MAX || !body.resize_uninitialized(size_t(left)))
            return kBodyTooLarge;
        uint64_t sent = 0;
        while (sent < left)
        {
            uint64_t answer = upload.TransmitBytes(body.data() + sent, 1, size_t(left - sent));
            if (answer == UploadHandler::SIGNAL_ABORT)
                return kBodyAborted;
            if (answer == 0)
                break;
            // A handler that claims more than it was offered is held to the room it had.
            sent += answer < left - sent ? answer : left - sent;
        }
        body.resize_uninitialized(size_t(sent));
        return kBodyReady;
    }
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

int TransportiPhone::DoRequest(const char* url, uint64_t completionMode, int method, const char* customMethod, bool, bool,
                               const HeaderHelper* headers, UploadHandler* upload, DownloadHandler* download,
                               ResponseHelper* response, bool wait)
{
    if (IsAborted())
        return kRequestAborted;
    InstallReportsOnce();
    // One request a transport: a second start replaces the first.
    if (ZuvevWWWConnection* previous = Connection())
    {
        ZuvevDestroyWWWConnection(previous);
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connection = nullptr;
    }

    ZuvevWWWHeaders fields;
    if (headers != nullptr)
    {
        fields.reserve(headers->GetHeaders().size());
        for (const auto& header : headers->GetHeaders())
            fields.emplace_back(header.first, header.second);
    }
    m_Upload = upload;
    m_Download = download;
    m_Response = response;
    m_CompleteOnFinish = completionMode == kCompleteContentOnFinish && download != nullptr;
    m_ExpectedLength = 0;
    m_OutOfMemory = false;

    ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(this, MethodText(method, customMethod),
                                                                   headers != nullptr ? &fields : nullptr,
                                                                   url != nullptr ? url : "");
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connection = connection;
    }

    dynamic_array<uint8_t> body(kMemTempAlloc);
    BodyResult result = upload != nullptr ? CollectBody(*upload, body) : kBodyReady;
    if (result == kBodyTooLarge)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Error = "request body too large";
    }
    if (result != kBodyReady)
        return kRequestAborted;
    ZuvevSendWWWConnection(connection, body.empty() ? nullptr : body.data(), unsigned(body.size()), wait);
    return 0;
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
    if (transport.m_Response != nullptr)
        transport.m_Response->SetResponse(status, headerText);
    if (expectedLength != 0 && transport.m_Download != nullptr)
    {
        transport.m_ExpectedLength = expectedLength;
        transport.m_Download->OnReceiveContentLength(expectedLength);
    }
}

void ZuvevReportWWWReceivedData(void* udata, const void* bytes, unsigned length, unsigned expectedLength)
{
    TransportiPhone& transport = Transport(udata);
    if (transport.IsAborted())
        return;
    int64_t status = transport.m_Response != nullptr ? transport.m_Response->GetStatusCode() : -1;
    // The body of a redirect that the connection did not follow is not the content.
    if (HttpHelper::IsRedirectCode(status) || transport.m_Download == nullptr || transport.m_OutOfMemory)
        return;
    // A length the response did not announce (0) leaves the handler's estimate alone.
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
        transport.m_Upload->OnSentData(totalWritten);
}

void ZuvevReportWWWStatusError(void* udata, int code, const char* message)
{
    TransportiPhone& transport = Transport(udata);
    // A status of 400 or more is an answer whose body still follows; a
    // negative code is a failure, whose content never completes.
    if (code < 0)
        transport.m_CompleteOnFinish = false;
    if (transport.m_Response != nullptr)
        transport.m_Response->SetStatusCode(code);
    if (message != nullptr)
    {
        std::lock_guard<std::mutex> lock(transport.m_Mutex);
        transport.m_Error = message;
    }
}

void ZuvevReportWWWFinishedLoadingData(void* udata)
{
    TransportiPhone& transport = Transport(udata);
    if (transport.m_OutOfMemory)
    {
        std::lock_guard<std::mutex> lock(transport.m_Mutex);
        transport.m_Error = "out of memory for the response";
    }
    else if (transport.m_CompleteOnFinish)
    {
        transport.m_CompleteOnFinish = false;
        transport.m_Download->OnCompleteContent();
    }
    transport.m_Download = nullptr;
}
