#include "Classes/Zuvev/ZuvevWWWConnection.h"

#include <strings.h>
#include <syslog.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Classes/Zuvev/ShellAssert.h"

const char* WWWDelegateClassName = "ZuvevWWWConnectionDelegate";
const char* WWWRequestProviderClassName = "ZuvevWWWRequestDefaultProvider";

namespace
{
    const char kDelegateBase[] = "ZuvevWWWConnectionDelegate";
    const char kProviderProtocol[] = "ZuvevWWWRequestProvider";
    const char kServerTrustMethod[] = "NSURLAuthenticationMethodServerTrust";
    const char kPlainHttpLine[] =
        "You are using download over http. Currently zuvev adds NSAllowsArbitraryLoads to Info.plist to simplify "
        "transition, but it will be removed soon. Please consider updating to https.";

    const app::ClassRegistration<ZuvevWWWConnectionDelegate> s_DelegateClass(kDelegateBase, nullptr);
    const app::ClassRegistration<ZuvevWWWConnectionSelfSignedCertDelegate> s_SelfSignedClass("ZuvevWWWConnectionSelfSignedCertDelegate", kDelegateBase);
    const app::ClassRegistration<ZuvevWWWRequestDefaultProvider> s_DefaultProviderClass("ZuvevWWWRequestDefaultProvider", nullptr, {kProviderProtocol});

    std::atomic<void (*)(const char*)> s_LogForTests{nullptr};

    void WriteSystemLog(const char* line)
    {
        if (void (*log)(const char*) = s_LogForTests.load(std::memory_order_acquire))
            log(line);
        else
            syslog(LOG_NOTICE, "%s", line);
    }

    // The reports carry 32-bit lengths: a larger one is reported as the
    // largest, never cut to its low bits.
    unsigned ReportedLength(uint64_t length) { return length > UINT32_MAX ? UINT32_MAX : unsigned(length); }

    std::string LowerCase(std::string text)
    {
        for (char& c : text)
            c = char(tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Without CR, LF and NUL, and without the blanks around it.
    std::string CleanHeaderText(const char* begin, const char* end)
    {
        std::string text;
        text.reserve(size_t(end - begin));
        for (const char* c = begin; c != end; ++c)
            if (*c != '\r' && *c != '\n' && *c != '\0')
                text += *c;
        size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    }

    ZuvevWWWConnectionDelegate* Delegate(ZuvevWWWConnection* connection) { return static_cast<ZuvevWWWConnectionDelegate*>(connection); }

    ZuvevWWWConnection* Start(void* udata, const char* method, const ZuvevWWWHeaders* headers, const char* url)
    {
        app::ClassRegistry& registry = app::ClassRegistry::Shared();
        const char* delegateName = WWWDelegateClassName != nullptr ? WWWDelegateClassName : "";
        std::unique_ptr<app::Object> made(registry.IsSubclassOf(delegateName, kDelegateBase) ? registry.Make(delegateName) : nullptr);
        std::unique_ptr<ZuvevWWWConnectionDelegate> connection(dynamic_cast<ZuvevWWWConnectionDelegate*>(made.get()));
        ZUVEV_FATAL_CONDITION_TEXT(connection != nullptr, "You MUST subclass ZuvevWWWConnectionDelegate");
        made.release();
        connection->InitWithURL(url != nullptr ? url : "", udata);

        const char* providerName = WWWRequestProviderClassName != nullptr ? WWWRequestProviderClassName : "";
        std::unique_ptr<app::Object> providerObject(registry.ConformsTo(providerName, kProviderProtocol) ? registry.Make(providerName) : nullptr);
        ZuvevWWWRequestProvider* provider = dynamic_cast<ZuvevWWWRequestProvider*>(providerObject.get());
        ZUVEV_FATAL_CONDITION_TEXT(provider != nullptr, "You MUST implement ZuvevWWWRequestProvider protocol");
        connection->SetRequest(std::unique_ptr<HttpRequest>(provider->AllocRequest(method != nullptr ? method : "", connection->GetURL(), headers)));
        return connection.release();
    }

    void Send(ZuvevWWWConnection* connection, const void* data, unsigned length, bool blockImmediately)
    {
        Delegate(connection)->Send(data, length, blockImmediately);
    }
    int IsDone(ZuvevWWWConnection* connection) { return Delegate(connection)->IsDone() ? 1 : 0; }
    void UntilDone(ZuvevWWWConnection* connection) { Delegate(connection)->WaitUntilDone(); }
    void Cancel(ZuvevWWWConnection* connection) { Delegate(connection)->Cancel(); }
    void Destroy(ZuvevWWWConnection* connection) { Delegate(connection)->Destroy(); }
}

HttpRequest* ZuvevWWWRequestDefaultProvider::AllocRequest(const std::string& method, const std::string& url, const ZuvevWWWHeaders* headers)
{
    HttpRequest* request = new HttpRequest();
    request->url = url;
    request->method = method;
    if (headers != nullptr)
        request->headers = *headers;
    return request;
}

ZuvevWWWConnectionDelegate::~ZuvevWWWConnectionDelegate()
{
    // A connection destroyed without Destroy still ends its thread first.
    std::unique_ptr<HttpConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        connection = std::move(m_Connection);
    }
    m_ShouldAbort.store(true, std::memory_order_release);
    connection.reset();
}

void ZuvevWWWConnectionDelegate::InitWithURL(const std::string& url, void* udata)
{
    m_RetryCount = 0;
    m_Udata = udata;
    HttpURLParts parts;
    bool parsed = SplitHttpURL(url, parts);
    if (parsed && !parts.user.empty())
    {
        m_User = parts.user;
        m_Password = parts.password;
        m_URL = parts.scheme + "://" + parts.host;
        if (!parts.port.empty())
            m_URL += ":" + parts.port;
        m_URL += parts.path;
        if (!parts.query.empty())
            m_URL += "?" + parts.query;
        if (!parts.fragment.empty())
            m_URL += "#" + parts.fragment;
    }
    else
        m_URL = url;
    m_Scheme = LowerCase(parts.scheme);
    m_Host = LowerCase(parts.host);
    m_Port = HttpURLPortOrDefault(parts);
    if (parsed && m_Scheme == "http")
        WriteSystemLog(kPlainHttpLine);
}

bool ZuvevWWWConnectionDelegate::HandleAuthenticationChallenge(const HttpChallenge&, HttpChallengeAnswer&, HttpCredential&)
{
    return false;
}

void ZuvevWWWConnectionDelegate::Send(const void* data, unsigned length, bool blockImmediately)
{
    if (m_Request == nullptr)
        return;
    // The length is this layer's: one the caller gave would describe a body
    // that is not there (the server then waits for it) or another size.
    auto& headers = m_Request->headers;
    for (auto it = headers.begin(); it != headers.end();)
        it = strcasecmp(it->first.c_str(), "Content-Length") == 0 ? headers.erase(it) : it + 1;
    if (data != nullptr && length != 0)
    {
        m_Request->body.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
        m_Request->hasBody = true;
        headers.emplace_back("Content-Length", std::to_string(length));
    }
    if (blockImmediately)
        m_ManuallyHandleRedirect.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        if (m_Sent || m_Done)
            return;
        m_Sent = true;
    }
    std::unique_ptr<HttpConnection> connection = StartHttpConnection(*m_Request, this);
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        m_Connection = std::move(connection);
        // Cancelled while it started: the cancel found no connection to stop.
        if (m_ShouldAbort.load(std::memory_order_acquire))
            m_Connection->Cancel();
    }
    if (blockImmediately)
        WaitUntilDone();
}

bool ZuvevWWWConnectionDelegate::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Done;
}

void ZuvevWWWConnectionDelegate::WaitUntilDone()
{
    std::unique_lock<std::mutex> lock(m_StateMutex);
    // A request never sent would never end the wait.
    if (!m_Sent)
        return;
    m_DoneCondition.wait(lock, [this] { return m_Done; });
}

void ZuvevWWWConnectionDelegate::Cancel()
{
    m_ShouldAbort.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        if (m_Connection != nullptr)
            m_Connection->Cancel();
    }
    {
        // Waits for a report that is running; none starts after.
        std::lock_guard<std::mutex> lock(m_ReportMutex);
        m_Udata = nullptr;
    }
    SignalDone();
}

void ZuvevWWWConnectionDelegate::Destroy()
{
    Cancel();
    std::unique_ptr<HttpConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        connection = std::move(m_Connection);
    }
    connection.reset();  // joins the worker thread
    delete this;
}

void ZuvevWWWConnectionDelegate::SignalDone()
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    m_Done = true;
    m_DoneCondition.notify_all();
}

bool ZuvevWWWConnectionDelegate::OnRedirect(const HttpRedirect& redirect)
{
    if (!m_ManuallyHandleRedirect.load(std::memory_order_acquire))
        return true;
    std::lock_guard<std::mutex> lock(m_ReportMutex);
    if (Reporting())
    {
        // The 3xx as the response, its Location the absolute new URL.
        std::string lines;
        size_t start = 0;
        const std::string& given = redirect.headerLines;
        while (start < given.size())
        {
            size_t end = given.find('\n', start);
            end = end == std::string::npos ? given.size() : end + 1;
            if (!(end - start > 9 && strncasecmp(given.c_str() + start, "Location:", 9) == 0))
                lines.append(given, start, end - start);
            start = end;
        }
        lines += "Location: " + redirect.url + "\r\n";
        ReportResponse(redirect.status, lines, -1);
    }
    SignalDone();
    return false;
}

HttpChallengeAnswer ZuvevWWWConnectionDelegate::OnChallenge(const HttpChallenge& challenge, HttpCredential& credential)
{
    if (challenge.authenticationMethod == kServerTrustMethod)
        return HttpChallengeAnswer::kDefaultHandling;
    HttpChallengeAnswer answer = HttpChallengeAnswer::kCancel;
    if (HandleAuthenticationChallenge(challenge, answer, credential))
        return answer;
    int previous = m_RetryCount++;
    // Only the URL's own server gets its credentials: a redirect may have
    // led anywhere.
    bool sameServer = challenge.scheme == m_Scheme && challenge.host == m_Host && challenge.port == m_Port;
    if (previous <= 0 && sameServer && !m_User.empty() && !m_Password.empty())
    {
        credential.user = m_User;
        credential.password = m_Password;
        return HttpChallengeAnswer::kUseCredential;
    }
    return HttpChallengeAnswer::kCancel;
}

void ZuvevWWWConnectionDelegate::OnSentData(uint64_t bytesSent, uint64_t bytesTotal)
{
    std::lock_guard<std::mutex> lock(m_ReportMutex);
    const ZuvevWWWReports& reports = ZuvevShellGetWWWReports();
    if (Reporting() && reports.sentData != nullptr)
        reports.sentData(m_Udata, ReportedLength(bytesSent), ReportedLength(bytesTotal));
}

void ZuvevWWWConnectionDelegate::OnResponse(long status, const std::string& headerLines, int64_t contentLength)
{
    std::lock_guard<std::mutex> lock(m_ReportMutex);
    if (!Reporting())
    {
        SignalDone();
        return;
    }
    ReportResponse(status, headerLines, contentLength);
}

void ZuvevWWWConnectionDelegate::ReportResponse(long status, const std::string& headerLines, int64_t contentLength)
{
    m_Status = 200;
    // File URLs have no HTTP response: no status, no header text.
    if (status != 0)
    {
        m_Status = status;
        const char* phrase = HttpReasonPhrase(status);
        m_ResponseHeader = "Status: HTTP/1.1 " + std::to_string(status) + " " + phrase + "\n" + FormatWWWHeaderFields(headerLines);
        m_HasResponseHeader = true;
    }
    bool redirect = m_Status >= 300 && m_Status <= 399;
    m_EstimatedLength = contentLength >= 1 && !redirect ? uint64_t(contentLength) : 0;
    const ZuvevWWWReports& reports = ZuvevShellGetWWWReports();
    if (m_Status >= 400 && reports.statusError != nullptr)
        reports.statusError(m_Udata, int(m_Status), HttpReasonPhrase(m_Status));
    if (reports.receivedResponse != nullptr)
        reports.receivedResponse(m_Udata, int(m_Status), ReportedLength(m_EstimatedLength), m_HasResponseHeader ? m_ResponseHeader.c_str() : nullptr);
}

bool ZuvevWWWConnectionDelegate::OnReceiveData(const void* bytes, size_t count)
{
    std::lock_guard<std::mutex> lock(m_ReportMutex);
    if (!Reporting())
    {
        SignalDone();
        return false;
    }
    const ZuvevWWWReports& reports = ZuvevShellGetWWWReports();
    if (reports.receivedData != nullptr)
        reports.receivedData(m_Udata, bytes, unsigned(count), ReportedLength(m_EstimatedLength));
    return true;
}

void ZuvevWWWConnectionDelegate::OnFinished(const std::string& error, int errorCode)
{
    {
        std::lock_guard<std::mutex> lock(m_ReportMutex);
        const ZuvevWWWReports& reports = ZuvevShellGetWWWReports();
        if (Reporting() && errorCode != kHttpErrorCancelled)
        {
            if (errorCode != kHttpErrorNone && reports.statusError != nullptr)
                reports.statusError(m_Udata, errorCode, error.c_str());
            if (reports.finishedLoadingData != nullptr)
                reports.finishedLoadingData(m_Udata);
        }
    }
    SignalDone();
}

bool ZuvevWWWConnectionSelfSignedCertDelegate::HandleAuthenticationChallenge(const HttpChallenge& challenge, HttpChallengeAnswer& answer,
                                                                             HttpCredential& credential)
{
    if (challenge.authenticationMethod != kServerTrustMethod)
        return ZuvevWWWConnectionDelegate::HandleAuthenticationChallenge(challenge, answer, credential);
    // A challenge reaching here has passed libcurl's evaluation.
    answer = HttpChallengeAnswer::kDefaultHandling;
    return true;
}

std::string FormatWWWHeaderFields(const std::string& headerLines)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start < headerLines.size())
    {
        size_t end = headerLines.find('\n', start);
        if (end == std::string::npos)
            end = headerLines.size();
        const char* line = headerLines.data() + start;
        const char* lineEnd = headerLines.data() + end;
        if ((*line == ' ' || *line == '\t') && !fields.empty())
        {
            std::string more = CleanHeaderText(line, lineEnd);
            if (!more.empty())
                fields.back().second += (fields.back().second.empty() ? "" : " ") + more;
        }
        else if (const char* colon = static_cast<const char*>(memchr(line, ':', size_t(lineEnd - line))))
        {
            std::string name = CleanHeaderText(line, colon);
            std::string value = CleanHeaderText(colon + 1, lineEnd);
            if (!name.empty())
            {
                auto same = std::find_if(fields.begin(), fields.end(),
                                         [&name](const auto& field) { return strcasecmp(field.first.c_str(), name.c_str()) == 0; });
                if (same != fields.end())
                    same->second += ", " + value;
                else
                    fields.emplace_back(std::move(name), std::move(value));
            }
        }
        start = end + 1;
    }
    std::string text;
    for (const auto& field : fields)
        text += field.first + ": " + field.second + "\n";
    return text;
}

void InstallWWWConnection()
{
    ZuvevShellWWWFunctions functions;
    functions.start = Start;
    functions.send = Send;
    functions.isDone = IsDone;
    functions.untilDone = UntilDone;
    functions.cancel = Cancel;
    functions.destroy = Destroy;
    ZuvevShellSetWWWFunctions(&functions);
}

void SetWWWConnectionLogForTests(void (*log)(const char* line)) { s_LogForTests.store(log, std::memory_order_release); }
