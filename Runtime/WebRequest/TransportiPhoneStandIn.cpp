#include "Runtime/WebRequest/TransportiPhoneStandIn.h"

void TransportiPhone::DoRequest(const std::string& url, int64_t contentLength, int method, const char* customMethod,
                                const HeaderHelper& headers, UploadHandlerRaw* upload, DownloadHandler* download,
                                ResponseHelper* response)
{
    HttpRequest request;
    request.url = url;
    request.method = customMethod != nullptr ? customMethod : (method == kHttpVerbPOST ? "POST" : "GET");
    for (const auto& header : headers.GetHeaders())
        request.headers.emplace_back(header.first, header.second);
    if (upload != nullptr)
    {
        request.hasBody = true;
        request.body.assign(upload->GetBytes(), upload->GetBytes() + upload->GetLength());
    }
    m_Upload = upload;
    m_Download = download;
    m_Response = response;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Started = true;
    }
    std::unique_ptr<HttpConnection> connection = StartHttpConnection(request, this);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Connection = std::move(connection);
}

void TransportiPhone::Abort()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Connection == nullptr)
        return;
    m_Connection->Cancel();
    m_Aborted = true;
}

void TransportiPhone::Finalize()
{
    std::unique_ptr<HttpConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        connection = std::move(m_Connection);
    }
    if (connection != nullptr)
    {
        connection->Cancel();
        connection->Wait();
    }
}

void TransportiPhone::BlockUntilDone()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_Started)
        return;
    m_Finished.wait(lock, [this] { return m_Done; });
}

bool TransportiPhone::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Done;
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

void TransportiPhone::OnSentData(uint64_t bytesSent, uint64_t bytesTotal)
{
    if (m_Upload != nullptr)
        m_Upload->OnSentData(size_t(bytesSent));
}

void TransportiPhone::OnResponse(long status, const std::string& headerLines, int64_t contentLength)
{
    if (m_Response != nullptr)
        m_Response->SetResponse(status, headerLines);
    if (m_Download != nullptr)
        m_Download->OnReceiveContentLength(contentLength > 0 ? uint64_t(contentLength) : 0);
}

bool TransportiPhone::OnReceiveData(const void* bytes, size_t count)
{
    if (m_Download != nullptr && !m_Download->OnReceiveData(bytes, count))
    {
        m_OutOfMemory = true;
        return false;
    }
    return true;
}

void TransportiPhone::OnFinished(const std::string& error)
{
    std::string text = m_OutOfMemory ? std::string("out of memory for the response") : error;
    if (text.empty() && m_Download != nullptr)
        m_Download->OnCompleteContent();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Error = text;
    m_Done = true;
    m_Finished.notify_all();
}
