#pragma once
// The web-request transport: runs one request through the shell's web
// connection (the six functions of Platform/Device/ShellWWW.h) and turns the
// shell's reports (ZuvevReportWWW...) into calls on the handlers and the
// response state, on the connection's thread.
//
// Threads: DoRequest, Abort, Finalize, BlockUntilDone and the getters on any
// thread but the connection's; the handlers' callbacks run on the connection
// thread until Finalize (or the destructor) has returned.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Device/ShellWWW.h"
#include "Runtime/WebRequest/WebRequestHandlersStandIn.h"

class TransportiPhone
{
public:
    enum Method { kHttpVerbGET = 0, kHttpVerbPOST = 1, kHttpVerbPUT = 2, kHttpVerbHEAD = 3 };
    enum { kNoContentLength = -1 };

    TransportiPhone() = default;
    ~TransportiPhone();

    // Starts the request. The custom method, when given, replaces the verb.
    // The upload handler (or null) gives the body; the download handler gets
    // the content length and the body; the response helper the status code
    // and headers. None is owned; all must outlive Finalize. With wait, it
    // returns once the request is done, and a redirect is not followed: its
    // 3xx is the response.
    void DoRequest(const std::string& url, int64_t contentLength, int method, const char* customMethod,
                   const HeaderHelper& headers, UploadHandlerRaw* upload, DownloadHandler* download,
                   ResponseHelper* response, bool wait = false);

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
    friend void ZuvevReportWWWReceivedResponse(void*, int, unsigned, const char*);
    friend void ZuvevReportWWWReceivedData(void*, const void*, unsigned, unsigned);
    friend void ZuvevReportWWWSentData(void*, unsigned, unsigned);
    friend void ZuvevReportWWWStatusError(void*, int, const char*);
    friend void ZuvevReportWWWFinishedLoadingData(void*);

    ZuvevWWWConnection* Connection() const;

    UploadHandlerRaw* m_Upload = nullptr;
    DownloadHandler* m_Download = nullptr;
    ResponseHelper* m_Response = nullptr;

    // Connection thread only (the shell's reports).
    uint64_t m_ExpectedLength = 0;
    bool m_OutOfMemory = false;
    bool m_Failed = false;

    // Never held while calling the shell: its cancel waits for a running
    // report, which may take this lock.
    mutable std::mutex m_Mutex;
    ZuvevWWWConnection* m_Connection = nullptr;
    bool m_Aborted = false;
    long m_Status = 0;
    std::string m_Error;
};

// The shell's reports of a request, with the transport as `udata` (installed
// as the shell's receivers at the first request; see ShellWWW.h).
void ZuvevReportWWWReceivedResponse(void* udata, int status, unsigned expectedLength, const char* headerText);
void ZuvevReportWWWReceivedData(void* udata, const void* bytes, unsigned length, unsigned expectedLength);
void ZuvevReportWWWSentData(void* udata, unsigned totalWritten, unsigned totalExpected);
void ZuvevReportWWWStatusError(void* udata, int code, const char* message);
void ZuvevReportWWWFinishedLoadingData(void* udata);
