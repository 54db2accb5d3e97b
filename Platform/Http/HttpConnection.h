#pragma once
// HTTP requests in place of the platform's URL connection: each request runs
// on a thread of its own (libcurl), and its callbacks come from that thread.
// Only http, https and file URLs start; certificates and host names are
// always verified. A request header whose name or value holds CR, LF or NUL,
// or a method that is not an HTTP token, refuses the whole request, so no
// text can add header lines of its own.
//
// Redirects and authentication are the delegate's: libcurl follows nothing.
// A 3xx with a Location goes to OnRedirect; followed, a new transfer goes to
// the new URL (at most 16, http and https only). No credential is sent up
// front: a 401 challenge goes to OnChallenge, whose credential (Basic) retries
// the request.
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

// The platform's URL-error codes a finish carries.
enum HttpErrorCode
{
    kHttpErrorNone = 0,
    kHttpErrorUnknown = -1,
    kHttpErrorCancelled = -999,
    kHttpErrorBadURL = -1000,
    kHttpErrorTimedOut = -1001,
    kHttpErrorCannotFindHost = -1003,
    kHttpErrorCannotConnectToHost = -1004,
    kHttpErrorNetworkConnectionLost = -1005,
    kHttpErrorUserCancelledAuthentication = -1012,
    kHttpErrorServerCertificateUntrusted = -1202,
};

// A redirect response: its status, its header lines ("Name: value\r\n"
// each) and the absolute URL its Location names.
struct HttpRedirect
{
    long status = 0;
    std::string headerLines;
    std::string url;
};

// A 401 answer's challenge, with the scheme, host and port (the scheme's
// default when the URL names none) of the URL that was asked.
struct HttpChallenge
{
    std::string authenticationMethod;   // the WWW-Authenticate scheme, e.g. "Basic"
    std::string realm;
    std::string scheme, host;           // lower case
    int port = 0;
    int previousFailureCount = 0;       // answered challenges of this request so far
};

enum class HttpChallengeAnswer
{
    kDefaultHandling,   // the 401 is delivered as the response
    kUseCredential,     // the request is sent again with the credential
    kCancel,            // the request fails with kHttpErrorUserCancelledAuthentication
};

struct HttpCredential
{
    std::string user, password;
};

// What the connection tells its owner, in this order: sent counts while the
// body goes out, one response (before the first body byte), body chunks, and
// exactly one finish. Redirects and challenges come before the response of
// the transfer that ends up answering. A request refused before it starts
// gets only the finish, at once on the thread that starts it.
class HttpConnectionDelegate
{
public:
    virtual ~HttpConnectionDelegate() {}
    // True follows the redirect; false ends the request as cancelled.
    virtual bool OnRedirect(const HttpRedirect& redirect) { return true; }
    // Only Basic challenges can be answered with a credential; a credential
    // for another method cancels.
    virtual HttpChallengeAnswer OnChallenge(const HttpChallenge& challenge, HttpCredential& credential)
    {
        return HttpChallengeAnswer::kDefaultHandling;
    }
    virtual void OnSentData(uint64_t bytesSent, uint64_t bytesTotal) = 0;
    // The final response: the status (0 for file URLs), the header lines
    // after the status line ("Name: value\r\n" each, as received), and the
    // content length, -1 when the response gives none.
    virtual void OnResponse(long status, const std::string& headerLines, int64_t contentLength) = 0;
    // False stops the transfer; it then finishes with an error.
    virtual bool OnReceiveData(const void* bytes, size_t count) = 0;
    // Empty error text and kHttpErrorNone on success; "cancelled" and
    // kHttpErrorCancelled after Cancel; else libcurl's text (or the refusal's)
    // with the platform's code for it.
    virtual void OnFinished(const std::string& error, int errorCode) = 0;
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
// Whether the text is an HTTP token (a method or a header name).
bool IsHttpToken(const std::string& text);
// The standard reason phrase of a status ("Not Found"), or that of its class.
const char* HttpReasonPhrase(long status);

// A URL's parts as given (no decoding, no normalising) but for the user and
// password, which are decoded; the port is empty when the URL names none.
// False when the text is no URL.
struct HttpURLParts
{
    std::string scheme, user, password, host, port, path, query, fragment;
};
bool SplitHttpURL(const std::string& url, HttpURLParts& parts);
// The port of the URL, or its scheme's default (80, 443; 0 for others).
int HttpURLPortOrDefault(const HttpURLParts& parts);

// Tests and benchmarks replace the transport (null restores libcurl).
typedef std::unique_ptr<HttpConnection> HttpConnectionStarter(const HttpRequest& request, HttpConnectionDelegate* delegate);
void SetHttpConnectionStarter(HttpConnectionStarter* starter);

// The idle time after which a transfer that receives nothing fails, in
// seconds (the platform's default request time-out).
enum { kHttpIdleTimeoutSeconds = 60 };
