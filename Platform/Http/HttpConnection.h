#pragma once
// HTTP requests in place of the platform's URL connection: each request runs
// on a thread of its own (libcurl), and its callbacks come from that thread.
// Only http, https and file URLs start; redirects are followed to http and
// https only; certificates and host names are always verified. A request
// header whose name or value holds CR, LF or NUL refuses the whole request,
// so no text can add header lines of its own.
//
// Threads: start, cancel, wait and destroy from any thread but the
// connection's own; the delegate is called on the connection's thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest
{
    std::string url;
    std::string method;                                         // "GET", "POST" or a custom one
    std::vector<std::pair<std::string, std::string>> headers;   // sent in this order
    std::vector<uint8_t> body;                                  // sent when hasBody
    bool hasBody = false;
};

// What the connection tells its owner, in this order: sent counts while the
// body goes out, one response (before the first body byte), body chunks, and
// exactly one finish. A request refused before it starts gets only the finish,
// at once on the thread that starts it.
class HttpConnectionDelegate
{
public:
    virtual ~HttpConnectionDelegate() {}
    virtual void OnSentData(uint64_t bytesSent, uint64_t bytesTotal) = 0;
    // The final response after redirects: the status (0 for file URLs), the
    // header lines after the status line ("Name: value\r\n" each), and the
    // content length, -1 when the response gives none.
    virtual void OnResponse(long status, const std::string& headerLines, int64_t contentLength) = 0;
    // False stops the transfer; it then finishes with an error.
    virtual bool OnReceiveData(const void* bytes, size_t count) = 0;
    // Empty error text on success; "cancelled" after Cancel.
    virtual void OnFinished(const std::string& error) = 0;
};

class HttpConnection
{
public:
    virtual ~HttpConnection() {}
    // Asks the transfer to stop; the finish follows soon on the thread.
    virtual void Cancel() = 0;
    // Blocks until the finish has been delivered and the thread has ended;
    // after it no callback runs.
    virtual void Wait() = 0;
};

// Starts the request; the delegate must outlive the connection's Wait (the
// destructor cancels and waits).
std::unique_ptr<HttpConnection> StartHttpConnection(const HttpRequest& request, HttpConnectionDelegate* delegate);

// The checks StartHttpConnection makes before anything is sent: an error text
// for the refusal, or empty.
std::string CheckHttpRequest(const HttpRequest& request);
// Whether the URL's scheme is http, https or file (in any case).
bool IsSupportedHttpURL(const std::string& url);
// Whether a header name or value can be sent: no CR, LF or NUL.
bool IsValidHttpHeaderText(const std::string& text);

// Tests and benchmarks replace the transport (null restores libcurl).
typedef std::unique_ptr<HttpConnection> HttpConnectionStarter(const HttpRequest& request, HttpConnectionDelegate* delegate);
void SetHttpConnectionStarter(HttpConnectionStarter* starter);

// The idle time after which a transfer that receives nothing fails, in
// seconds (the platform's default request time-out).
enum { kHttpIdleTimeoutSeconds = 60 };
