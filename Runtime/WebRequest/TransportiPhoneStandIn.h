#pragma once
// The web-request transport: runs one request on the platform's HTTP
// connection (Platform/Http) and feeds the handlers and the response state
// from the connection's thread.
//
// Threads: DoRequest, Abort, Finalize, BlockUntilDone and the getters on any
// thread but the connection's; the handlers' callbacks run on the connection
// thread until Finalize (or the destructor) has returned.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Http/HttpConnection.h"
#include "Runtime/WebRequest/WebRequestHandlersStandIn.h"

class TransportiPhone : private HttpConnectionDelegate
{
public:
    enum Method { kHttpVerbGET = 0, kHttpVerbPOST = 1 };
    enum { kNoContentLength = -1 };

    TransportiPhone() = default;
    ~TransportiPhone() override { Finalize(); }

    // Starts the request. The custom method, when given, replaces the verb.
    // The upload handler (or null) gives the body; the download handler gets
    // the content length and the body; the response helper the status code
    // and headers. None is owned; all must outlive Finalize.
    void DoRequest(const std::string& url, int64_t contentLength, int method, const char* customMethod,
                   const HeaderHelper& headers, UploadHandlerRaw* upload, DownloadHandler* download,
                   ResponseHelper* response);

    // Cancels a running connection and marks the transport aborted.
    void Abort();
    // Cancels the connection and waits until no callback can run any more.
    void Finalize();
    // Waits until the request has finished: completed, failed or aborted.
    void BlockUntilDone();

    bool IsDone() const;
    bool IsAborted() const;
    // The error text of a failed request, empty when none.
    std::string GetSystemError() const;

private:
    void OnSentData(uint64_t bytesSent, uint64_t bytesTotal) override;
    void OnResponse(long status, const std::string& headerLines, int64_t contentLength) override;
    bool OnReceiveData(const void* bytes, size_t count) override;
    void OnFinished(const std::string& error) override;

    UploadHandlerRaw* m_Upload = nullptr;
    DownloadHandler* m_Download = nullptr;
    ResponseHelper* m_Response = nullptr;
    std::unique_ptr<HttpConnection> m_Connection;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Finished;
    bool m_Started = false;
    bool m_Done = false;
    bool m_Aborted = false;
    bool m_OutOfMemory = false;  // connection thread only
    std::string m_Error;
};
