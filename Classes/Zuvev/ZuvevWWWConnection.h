#pragma once
// The web transport: one connection object per request of the engine's
// transport, behind the forwarders of Platform/Device/ShellWWW.h. The request
// runs on Platform/Http's worker thread, and every report to the transport
// (the receivers the engine installed, ZuvevShellGetWWWReports) comes from
// there, always with the transport pointer the connection was started with.
//
// The classes are replaceable by name: `WWWDelegateClassName` names the
// connection class (ZuvevWWWConnectionDelegate or a subclass) and
// `WWWRequestProviderClassName` the class that makes the request (one that
// implements ZuvevWWWRequestProvider); both are looked up in the class
// registry (Platform/Application) at each start.
//
// Redirects: followed unless the send blocks; then the 3xx is reported as the
// response (its Location absolute) and the request is done. Credentials from
// the URL are never sent up front: only a 401 challenge from the URL's own
// scheme, host and port gets them, once; every other challenge is cancelled.
//
// Threads: the six functions from the engine's side, never from a report.
// Each report holds the connection's report lock; cancel and destroy take it,
// so once they have returned no report runs or follows.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Application/ClassRegistry.h"
#include "Platform/Device/ShellWWW.h"
#include "Platform/Http/HttpConnection.h"

extern const char* WWWDelegateClassName;        // "ZuvevWWWConnectionDelegate"
extern const char* WWWRequestProviderClassName; // "ZuvevWWWRequestDefaultProvider"

// The engine's handle is the connection object.
struct ZuvevWWWConnection
{
};

// Makes the request of a connection.
class ZuvevWWWRequestProvider
{
public:
    virtual ~ZuvevWWWRequestProvider() {}
    // A new request (owned by the caller) for the method, the URL and the header fields.
    virtual HttpRequest* AllocRequest(const std::string& method, const std::string& url, const ZuvevWWWHeaders* headers) = 0;
};

// Sets the URL, the method and every header field; nothing else.
class ZuvevWWWRequestDefaultProvider : public app::Object, public ZuvevWWWRequestProvider
{
public:
    HttpRequest* AllocRequest(const std::string& method, const std::string& url, const ZuvevWWWHeaders* headers) override;
};

class ZuvevWWWConnectionDelegate : public app::Object, public ZuvevWWWConnection, private HttpConnectionDelegate
{
public:
    ~ZuvevWWWConnectionDelegate() override;

    // Takes the URL apart (credentials out, the rest as given) and keeps
    // udata; a plain "http" URL writes the transition line to the system log.
    void InitWithURL(const std::string& url, void* udata);
    // For subclasses: true when it answered the challenge (answer and
    // credential set); the base answers none.
    virtual bool HandleAuthenticationChallenge(const HttpChallenge& challenge, HttpChallengeAnswer& answer, HttpCredential& credential);

    // The six operations (ShellWWW.h).
    void SetRequest(std::unique_ptr<HttpRequest> request) { m_Request = std::move(request); }
    void Send(const void* data, unsigned length, bool blockImmediately);
    bool IsDone() const;
    void WaitUntilDone();
    void Cancel();
    // Cancels, waits until the worker thread has ended, and deletes the object.
    void Destroy();

    // The URL asked for, without the credentials.
    const std::string& GetURL() const { return m_URL; }

private:
    bool OnRedirect(const HttpRedirect& redirect) override;
    HttpChallengeAnswer OnChallenge(const HttpChallenge& challenge, HttpCredential& credential) override;
    void OnSentData(uint64_t bytesSent, uint64_t bytesTotal) override;
    void OnResponse(long status, const std::string& headerLines, int64_t contentLength) override;
    bool OnReceiveData(const void* bytes, size_t count) override;
    void OnFinished(const std::string& error, int errorCode) override;

    // The response steps; the report lock is held.
    void ReportResponse(long status, const std::string& headerLines, int64_t contentLength);
    // Whether reports still go out; the report lock is held.
    bool Reporting() const { return m_Udata != nullptr && !m_ShouldAbort.load(std::memory_order_acquire); }
    void SignalDone();

    std::unique_ptr<HttpRequest> m_Request;     // engine side until sent
    std::string m_URL, m_User, m_Password;
    std::string m_Scheme, m_Host;               // lower case, for the challenge rule
    int m_Port = 0;

    // Worker thread, under the report lock.
    std::mutex m_ReportMutex;
    void* m_Udata = nullptr;
    std::string m_ResponseHeader;
    bool m_HasResponseHeader = false;
    long m_Status = 200;
    uint64_t m_EstimatedLength = 0;
    int m_RetryCount = 0;

    std::atomic<bool> m_ShouldAbort{false};
    std::atomic<bool> m_ManuallyHandleRedirect{false};

    mutable std::mutex m_StateMutex;
    std::condition_variable m_DoneCondition;
    bool m_Sent = false, m_Done = false;
    std::unique_ptr<HttpConnection> m_Connection;
};

// Accepts a server-trust challenge only when the platform's evaluation passed
// (here libcurl's, which ends any untrusted connection before a challenge);
// any other challenge goes to the base.
class ZuvevWWWConnectionSelfSignedCertDelegate : public ZuvevWWWConnectionDelegate
{
public:
    bool HandleAuthenticationChallenge(const HttpChallenge& challenge, HttpChallengeAnswer& answer, HttpCredential& credential) override;
};

// The received header fields as the transport parses them: one "Name: value\n"
// line each, folded lines joined, fields of one name joined with ", ", and
// CR, LF and NUL taken out of names and values.
std::string FormatWWWHeaderFields(const std::string& headerLines);

// Puts the connection code behind the forwarders (ShellWWW.h).
void InstallWWWConnection();
// The system log's sink for the plain-http line (null restores syslog).
void SetWWWConnectionLogForTests(void (*log)(const char* line));
