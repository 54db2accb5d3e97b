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
#include <mutex>
#include <string>

#include "Platform/Device/ShellWWW.h"
#include "Runtime/WebRequest/DownloadHandler/DownloadHandler.h"
#include "Runtime/WebRequest/Helpers/HeaderHelper.h"
#include "Runtime/WebRequest/Helpers/HttpHelper.h"
#include "Runtime/WebRequest/Helpers/ResponseHelper.h"
#include "Runtime/WebRequest/UploadHandler/UploadHandler.h"

class TransportiPhone
{
public:
    // DoRequest's completion mode that completes the download's content when
    // the request ends well.
    static constexpr uint64_t kCompleteContentOnFinish = ~uint64_t(0);
    // DoRequest's answer for an aborted request.
    enum { kRequestAborted = 17 };

    TransportiPhone() = default;
    ~TransportiPhone();

    // Starts the request and answers 0, or kRequestAborted (nothing sent)
    // once the transport is aborted, when the upload handler aborts the body,
    // or when the body passes the shell's 32-bit length (the system error
    // says so). The body is what the upload handler transmits, up to its
    // first answer of 0. The two flags mean nothing to this transport. Headers,
    // handlers and response may each be null; none is owned, and all must
    // outlive Finalize. With wait, it returns once the request is done, and
    // a redirect is not followed: its 3xx is the response.
    int DoRequest(const char* url, uint64_t completionMode, int method, const char* customMethod, bool, bool,
                  const HeaderHelper* headers, UploadHandler* upload, DownloadHandler* download,
                  ResponseHelper* response, bool wait);

    // Cancels a running connection and marks the transport aborted.
    void Abort();
    // Cancels the connection and waits until no callback can run any more.
    void Finalize();
    // Waits until the request has finished: completed, failed or aborted.
    void BlockUntilDone();

    bool IsDone() const;
    bool IsAborted() const;
    // The error text of a failed request or of a status of 400 or more,
    // empty when none.
    std::string GetSystemError() const;

private:
    friend void ZuvevReportWWWReceivedResponse(void*, int, unsigned, const char*);
    friend void ZuvevReportWWWReceivedData(void*, const void*, unsigned, unsigned);
    friend void ZuvevReportWWWSentData(void*, unsigned, unsigned);
    friend void ZuvevReportWWWStatusError(void*, int, const char*);
    friend void ZuvevReportWWWFinishedLoadingData(void*);

    ZuvevWWWConnection* Connection() const;

    UploadHandler* m_Upload = nullptr;
    DownloadHandler* m_Download = nullptr;
    ResponseHelper* m_Response = nullptr;

    // Connection thread only (the shell's reports), once the request runs.
    bool m_CompleteOnFinish = false;
    uint64_t m_ExpectedLength = 0;
    bool m_OutOfMemory = false;

    // Never held while calling the shell: its cancel waits for a running
    // report, which may take this lock.
    mutable std::mutex m_Mutex;
    ZuvevWWWConnection* m_Connection = nullptr;
    bool m_Aborted = false;
    std::string m_Error;
};

// The shell's reports of a request, with the transport as `udata` (installed
// as the shell's receivers at the first request; see ShellWWW.h).
void ZuvevReportWWWReceivedResponse(void* udata, int status, unsigned expectedLength, const char* headerText);
void ZuvevReportWWWReceivedData(void* udata, const void* bytes, unsigned length, unsigned expectedLength);
void ZuvevReportWWWSentData(void* udata, unsigned totalWritten, unsigned totalExpected);
void ZuvevReportWWWStatusError(void* udata, int code, const char* message);
void ZuvevReportWWWFinishedLoadingData(void* udata);
