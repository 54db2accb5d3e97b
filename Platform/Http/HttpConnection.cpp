#include "Platform/Http/HttpConnection.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace
{
std::atomic<HttpConnectionStarter*> s_Starter{nullptr};

std::once_flag s_CurlInitOnce;

bool HasSchemeIgnoringCase(const std::string& url, const char* scheme)
{
    size_t length = strlen(scheme);
    return url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0 && url[length] == ':';
}

// A refused request: no thread, only the finish, delivered at once.
class RefusedConnection : public HttpConnection
{
public:
    void Cancel() override {}
    void Wait() override {}
};

class CurlConnection : public HttpConnection
{
public:
    CurlConnection(const HttpRequest& request, HttpConnectionDelegate* delegate)
        : m_Request(request), m_Delegate(delegate)
    {
        m_Multi = curl_multi_init();
        m_Thread = std::thread([this] { Run(); });
    }

    ~CurlConnection() override
    {
        Cancel();
        Wait();
        curl_multi_cleanup(m_Multi);
    }

    void Cancel() override
    {
        m_Cancelled.store(true, std::memory_order_release);
        curl_multi_wakeup(m_Multi);
    }

    void Wait() override
    {
        std::lock_guard<std::mutex> lock(m_JoinMutex);
        assert(std::this_thread::get_id() != m_Thread.get_id() && "a connection waits for itself");
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run()
    {
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        std::string error;
        if (easy == nullptr)
            error = "could not create the transfer";
        else
        {
            Configure(easy, headers);
            error = Transfer(easy);
        }
        if (!m_ResponseDelivered && error.empty())
            DeliverResponse(easy);
        if (easy != nullptr)
        {
            curl_multi_remove_handle(m_Multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
        m_Delegate->OnFinished(error);
    }

    void Configure(CURL* easy, curl_slist*& headers)
    {
        curl_easy_setopt(easy, CURLOPT_URL, m_Request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(kHttpIdleTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(kHttpIdleTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlConnection::HeaderCallback);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlConnection::WriteCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        m_Easy = easy;
        if (m_Request.method == "POST" && m_Request.hasBody)
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Request.body.size()));
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlConnection::ReadCallback);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
        }
        else if (m_Request.method != "GET")
        {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Request.method.c_str());
            if (m_Request.hasBody)
            {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Request.body.size()));
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlConnection::ReadCallback);
                curl_easy_setopt(easy, CURLOPT_READDATA, this);
            }
        }
        // The platform's connection never waits for "100 Continue".
        headers = curl_slist_append(headers, "Expect:");
        for (const auto& header : m_Request.headers)
        {
            // "Name;" is how the library sends an empty value ("Name:" would
            // remove the header instead).
            std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
            headers = curl_slist_append(headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    std::string Transfer(CURL* easy)
    {
        curl_multi_add_handle(m_Multi, easy);
        int running = 1;
        CURLcode result = CURLE_OK;
        while (running > 0)
        {
            if (m_Cancelled.load(std::memory_order_acquire))
                return "cancelled";
            if (curl_multi_perform(m_Multi, &running) != CURLM_OK)
                return "transfer failed";
            if (running > 0)
                curl_multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        if (m_Cancelled.load(std::memory_order_acquire))
            return "cancelled";
        if (result != CURLE_OK)
            return curl_easy_strerror(result);
        return std::string();
    }

    void DeliverResponse(CURL* easy)
    {
        m_ResponseDelivered = true;
        long status = 0;
        curl_off_t length = -1;
        if (easy != nullptr)
        {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        }
        m_Delegate->OnResponse(status, m_HeaderLines, length);
    }

    static size_t HeaderCallback(char* data, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        size_t length = size * count;
        // Each response of a redirect chain (and each interim one) starts with
        // a status line; only the last block belongs to the final response.
        if (length >= 5 && memcmp(data, "HTTP/", 5) == 0)
            self.m_HeaderLines.clear();
        else if (!(length <= 2 && (data[0] == '\r' || data[0] == '\n')))
            self.m_HeaderLines.append(data, length);
        return length;
    }

    static size_t WriteCallback(char* data, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        if (self.m_Cancelled.load(std::memory_order_acquire))
            return 0;
        if (!self.m_ResponseDelivered)
            self.DeliverResponse(self.m_Easy);
        if (!self.m_Delegate->OnReceiveData(data, size * count))
            return 0;
        return size * count;
    }

    static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        if (self.m_Cancelled.load(std::memory_order_acquire))
            return CURL_READFUNC_ABORT;
        size_t left = self.m_Request.body.size() - self.m_BytesSent;
        size_t chunk = std::min(left, size * count);
        memcpy(buffer, self.m_Request.body.data() + self.m_BytesSent, chunk);
        self.m_BytesSent += chunk;
        if (chunk > 0)
            self.m_Delegate->OnSentData(self.m_BytesSent, self.m_Request.body.size());
        return chunk;
    }

    HttpRequest m_Request;
    HttpConnectionDelegate* m_Delegate;
    CURLM* m_Multi = nullptr;
    // Read and written on the connection thread only.
    CURL* m_Easy = nullptr;
    std::string m_HeaderLines;
    size_t m_BytesSent = 0;
    bool m_ResponseDelivered = false;

    std::atomic<bool> m_Cancelled{false};
    std::mutex m_JoinMutex;
    std::thread m_Thread;
};
}

bool IsSupportedHttpURL(const std::string& url)
{
    return HasSchemeIgnoringCase(url, "http") || HasSchemeIgnoringCase(url, "https") || HasSchemeIgnoringCase(url, "file");
}

bool IsValidHttpHeaderText(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string CheckHttpRequest(const HttpRequest& request)
{
    if (!IsSupportedHttpURL(request.url) || !IsValidHttpHeaderText(request.url))
        return "unsupported URL";
    if (!IsValidHttpHeaderText(request.method) || request.method.empty())
        return "invalid request method";
    for (const auto& header : request.headers)
        if (header.first.empty() || !IsValidHttpHeaderText(header.first) || !IsValidHttpHeaderText(header.second))
            return "invalid request header: a name or value holds CR, LF or NUL";
    return std::string();
}

std::unique_ptr<HttpConnection> StartHttpConnection(const HttpRequest& request, HttpConnectionDelegate* delegate)
{
    std::string refusal = CheckHttpRequest(request);
    if (!refusal.empty())
    {
        delegate->OnFinished(refusal);
        return std::make_unique<RefusedConnection>();
    }
    if (HttpConnectionStarter* starter = s_Starter.load(std::memory_order_acquire))
        return starter(request, delegate);
    std::call_once(s_CurlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_unique<CurlConnection>(request, delegate);
}

void SetHttpConnectionStarter(HttpConnectionStarter* starter)
{
    s_Starter.store(starter, std::memory_order_release);
}
