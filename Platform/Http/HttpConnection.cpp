#include "Platform/Http/HttpConnection.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <cstring>
#include <mutex>
#include <strings.h>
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

bool IsHttpOrHttps(const std::string& url)
{
    return HasSchemeIgnoringCase(url, "http") || HasSchemeIgnoringCase(url, "https");
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of the first header line of that name (case-insensitive), or "".
std::string FindHeaderValue(const std::string& lines, const char* name)
{
    size_t length = strlen(name);
    size_t start = 0;
    while (start < lines.size())
    {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        if (end - start > length && lines[start + length] == ':' && strncasecmp(lines.c_str() + start, name, length) == 0)
        {
            size_t value = lines.find_first_not_of(" \t", start + length + 1);
            size_t valueEnd = lines.find_last_not_of(" \t\r\n", end);
            if (value == std::string::npos || valueEnd == std::string::npos || value > valueEnd || value >= end)
                return std::string();
            return lines.substr(value, valueEnd + 1 - value);
        }
        start = end + 1;
    }
    return std::string();
}

// The location resolved against the URL it came from; empty when it is no URL.
std::string ResolveURL(const std::string& base, const std::string& location)
{
    std::string resolved;
    CURLU* url = curl_url();
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK)
            resolved = text;
        curl_free(text);
    }
    curl_url_cleanup(url);
    return resolved;
}

int ErrorCodeFor(CURLcode result)
{
    switch (result)
    {
    case CURLE_OK: return kHttpErrorNone;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kHttpErrorBadURL;
    case CURLE_OPERATION_TIMEDOUT: return kHttpErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST: return kHttpErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT: return kHttpErrorCannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return kHttpErrorNetworkConnectionLost;
    case CURLE_LOGIN_DENIED: return kHttpErrorUserCancelledAuthentication;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return kHttpErrorServerCertificateUntrusted;
    default: return kHttpErrorUnknown;
    }
}

enum { kMaxRedirects = 16 };

class CurlConnection : public HttpConnection
{
public:
    CurlConnection(const HttpRequest& request, HttpConnectionDelegate* delegate)
        : m_Delegate(delegate), m_Current(request)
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
    // What the header callback decided at the end of a response's headers.
    enum Next
    {
        kDeliver,       // this response is the answer
        kFollow,        // a new transfer to m_Current.url
        kRetry,         // the same request again with m_Credential
        kRefused,       // the delegate refused the redirect
        kAuthCancelled,
    };

    void Run()
    {
        int redirects = 0;
        std::string error;
        int code = kHttpErrorNone;
        while (true)
        {
            m_Next = kDeliver;
            CURLcode result = RunTransfer();
            if (m_Cancelled.load(std::memory_order_acquire) || m_Next == kRefused)
            {
                error = "cancelled";
                code = kHttpErrorCancelled;
                break;
            }
            if (m_Next == kFollow)
            {
                if (++redirects > kMaxRedirects)
                    result = CURLE_TOO_MANY_REDIRECTS;
                else if (!IsHttpOrHttps(m_Current.url) || !IsValidHttpHeaderText(m_Current.url))
                    result = CURLE_UNSUPPORTED_PROTOCOL;
                else
                    continue;
            }
            else if (m_Next == kRetry)
                continue;
            else if (m_Next == kAuthCancelled)
            {
                error = curl_easy_strerror(CURLE_LOGIN_DENIED);
                code = kHttpErrorUserCancelledAuthentication;
                break;
            }
            if (result != CURLE_OK)
            {
                error = curl_easy_strerror(result);
                code = ErrorCodeFor(result);
            }
            break;
        }
        m_Delegate->OnFinished(error, code);
    }

    // One transfer of m_Current; the response is delivered when it answers.
    CURLcode RunTransfer()
    {
        CURL* easy = curl_easy_init();
        if (easy == nullptr)
            return CURLE_OUT_OF_MEMORY;
        curl_slist* headers = Configure(easy);
        m_HeaderLines.clear();
        m_Status = 0;
        m_BytesSent = 0;
        m_ResponseDelivered = false;
        CURLcode result = Transfer(easy);
        if (!m_ResponseDelivered && result == CURLE_OK && m_Next == kDeliver && !m_Cancelled.load(std::memory_order_acquire))
            DeliverResponse();
        curl_multi_remove_handle(m_Multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        m_Easy = nullptr;
        return result;
    }

    curl_slist* Configure(CURL* easy)
    {
        curl_easy_setopt(easy, CURLOPT_URL, m_Current.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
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
        if (m_HasCredential)
        {
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(easy, CURLOPT_USERNAME, m_Credential.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, m_Credential.password.c_str());
        }
        m_Easy = easy;
        if (m_Current.method != "GET" && !(m_Current.method == "POST" && m_Current.hasBody))
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Current.method.c_str());
        if (m_Current.method == "HEAD")
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        if (m_Current.hasBody && m_Current.method != "GET")
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Current.body.size()));
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlConnection::ReadCallback);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
        }
        // The platform's connection never waits for "100 Continue".
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        for (const auto& header : m_Current.headers)
        {
            // "Name;" is how the library sends an empty value ("Name:" would
            // remove the header instead).
            std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
            headers = curl_slist_append(headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return headers;
    }

    CURLcode Transfer(CURL* easy)
    {
        curl_multi_add_handle(m_Multi, easy);
        int running = 1;
        CURLcode result = CURLE_OK;
        while (running > 0)
        {
            if (m_Cancelled.load(std::memory_order_acquire))
                return CURLE_ABORTED_BY_CALLBACK;
            if (curl_multi_perform(m_Multi, &running) != CURLM_OK)
                return CURLE_FAILED_INIT;
            if (running > 0)
                curl_multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        return result;
    }

    void DeliverResponse()
    {
        m_ResponseDelivered = true;
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(m_Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        m_Delegate->OnResponse(status, m_HeaderLines, length);
    }

    // Decides, at the end of a final response's headers, whether it answers
    // the request; false stops the transfer.
    bool DecideAtEndOfHeaders()
    {
        if (m_Status >= 300 && m_Status <= 399 && m_Status != 304)
        {
            std::string location = FindHeaderValue(m_HeaderLines, "Location");
            if (!location.empty())
                return Redirect(location);
        }
        if (m_Status == 401)
        {
            std::string authenticate = FindHeaderValue(m_HeaderLines, "WWW-Authenticate");
            if (!authenticate.empty())
                return Challenge(authenticate);
        }
        return true;
    }

    bool Redirect(const std::string& location)
    {
        HttpRedirect redirect;
        redirect.status = m_Status;
        redirect.headerLines = m_HeaderLines;
        redirect.url = ResolveURL(m_Current.url, location);
        if (!m_Delegate->OnRedirect(redirect))
        {
            m_Next = kRefused;
            return false;
        }
        // As the platform does: a 303 (and a POST answered by 301 or 302)
        // becomes a GET without a body.
        bool toGet = (m_Status == 303 && m_Current.method != "HEAD") ||
                     ((m_Status == 301 || m_Status == 302) && m_Current.method == "POST");
        if (toGet)
        {
            m_Current.method = "GET";
            m_Current.hasBody = false;
            m_Current.body.clear();
        }
        m_Current.url = redirect.url;
        m_HasCredential = false;
        m_Next = kFollow;
        return false;
    }

    bool Challenge(const std::string& authenticate)
    {
        HttpChallenge challenge;
        size_t methodEnd = authenticate.find_first_of(" \t,");
        challenge.authenticationMethod = authenticate.substr(0, methodEnd);
        size_t realm = LowerCase(authenticate).find("realm=\"");
        if (realm != std::string::npos)
        {
            size_t realmEnd = authenticate.find('"', realm + 7);
            challenge.realm = authenticate.substr(realm + 7, realmEnd == std::string::npos ? std::string::npos : realmEnd - realm - 7);
        }
        HttpURLParts parts;
        SplitHttpURL(m_Current.url, parts);
        challenge.scheme = LowerCase(parts.scheme);
        challenge.host = LowerCase(parts.host);
        challenge.port = HttpURLPortOrDefault(parts);
        challenge.previousFailureCount = m_ChallengesAnswered;
        HttpCredential credential;
        switch (m_Delegate->OnChallenge(challenge, credential))
        {
        case HttpChallengeAnswer::kDefaultHandling:
            return true;
        case HttpChallengeAnswer::kUseCredential:
            if (strcasecmp(challenge.authenticationMethod.c_str(), "Basic") == 0)
            {
                ++m_ChallengesAnswered;
                m_Credential = credential;
                m_HasCredential = true;
                m_Next = kRetry;
                return false;
            }
            break;
        case HttpChallengeAnswer::kCancel:
            break;
        }
        m_Next = kAuthCancelled;
        return false;
    }

    static size_t HeaderCallback(char* data, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        size_t length = size * count;
        // Each response (an interim one too) starts with a status line.
        if (length >= 5 && memcmp(data, "HTTP/", 5) == 0)
        {
            self.m_HeaderLines.clear();
            const char* space = static_cast<const char*>(memchr(data, ' ', length));
            self.m_Status = space != nullptr ? strtol(space + 1, nullptr, 10) : 0;
        }
        else if (length <= 2 && (data[0] == '\r' || data[0] == '\n'))
        {
            if (self.m_Status >= 200 && !self.DecideAtEndOfHeaders())
                return 0;
        }
        else
            self.m_HeaderLines.append(data, length);
        return length;
    }

    static size_t WriteCallback(char* data, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        if (self.m_Cancelled.load(std::memory_order_acquire))
            return 0;
        if (!self.m_ResponseDelivered)
            self.DeliverResponse();
        if (!self.m_Delegate->OnReceiveData(data, size * count))
            return 0;
        return size * count;
    }

    static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user)
    {
        CurlConnection& self = *static_cast<CurlConnection*>(user);
        if (self.m_Cancelled.load(std::memory_order_acquire))
            return CURL_READFUNC_ABORT;
        size_t left = self.m_Current.body.size() - self.m_BytesSent;
        size_t chunk = std::min(left, size * count);
        memcpy(buffer, self.m_Current.body.data() + self.m_BytesSent, chunk);
        self.m_BytesSent += chunk;
        if (chunk > 0)
            self.m_Delegate->OnSentData(self.m_BytesSent, self.m_Current.body.size());
        return chunk;
    }

    HttpConnectionDelegate* m_Delegate;
    // Read and written on the connection thread only.
    HttpRequest m_Current;          // the request as redirects changed it
    CURLM* m_Multi = nullptr;
    CURL* m_Easy = nullptr;
    std::string m_HeaderLines;
    long m_Status = 0;
    size_t m_BytesSent = 0;
    bool m_ResponseDelivered = false;
    Next m_Next = kDeliver;
    HttpCredential m_Credential;
    bool m_HasCredential = false;
    int m_ChallengesAnswered = 0;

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

bool IsHttpToken(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!(isalnum(static_cast<unsigned char>(c)) || strchr("!#$%&'*+-.^_`|~", c) != nullptr) || c == '\0')
            return false;
    return true;
}

const char* HttpReasonPhrase(long status)
{
    switch (status)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: break;
    }
    if (status >= 100 && status < 200)
        return "Informational";
    if (status >= 200 && status < 300)
        return "Success";
    if (status >= 300 && status < 400)
        return "Redirection";
    if (status >= 400 && status < 500)
        return "Client Error";
    if (status >= 500 && status < 600)
        return "Server Error";
    return "Unknown";
}

bool SplitHttpURL(const std::string& url, HttpURLParts& parts)
{
    parts = HttpURLParts();
    CURLU* handle = curl_url();
    bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) == CURLUE_OK;
    if (ok)
    {
        auto get = [handle](CURLUPart part, std::string& out, unsigned flags = 0) {
            char* text = nullptr;
            if (curl_url_get(handle, part, &text, flags) == CURLUE_OK && text != nullptr)
                out = text;
            curl_free(text);
        };
        get(CURLUPART_SCHEME, parts.scheme);
        get(CURLUPART_USER, parts.user, CURLU_URLDECODE);
        get(CURLUPART_PASSWORD, parts.password, CURLU_URLDECODE);
        get(CURLUPART_HOST, parts.host);
        get(CURLUPART_PORT, parts.port);
        get(CURLUPART_PATH, parts.path);
        get(CURLUPART_QUERY, parts.query);
        get(CURLUPART_FRAGMENT, parts.fragment);
    }
    curl_url_cleanup(handle);
    return ok;
}

int HttpURLPortOrDefault(const HttpURLParts& parts)
{
    if (!parts.port.empty())
        return atoi(parts.port.c_str());
    if (strcasecmp(parts.scheme.c_str(), "http") == 0)
        return 80;
    if (strcasecmp(parts.scheme.c_str(), "https") == 0)
        return 443;
    return 0;
}

std::string CheckHttpRequest(const HttpRequest& request)
{
    if (!IsSupportedHttpURL(request.url) || !IsValidHttpHeaderText(request.url))
        return "unsupported URL";
    if (!IsHttpToken(request.method))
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
        delegate->OnFinished(refusal, IsSupportedHttpURL(request.url) && IsValidHttpHeaderText(request.url) ? kHttpErrorUnknown : kHttpErrorBadURL);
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
