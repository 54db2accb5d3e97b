#pragma once
// The shell's web transport as the engine reaches it: the engine's transport
// (TransportiPhone) starts, sends, polls, waits for, cancels and destroys one
// connection per request through these functions, which forward to the
// connection code the shell installs (Classes/Zuvev/ZuvevWWWConnection.h).
// With nothing installed a start answers null and the rest do nothing (a
// null connection counts as done).
//
// The connection reports back through the receivers the engine installs,
// always with the transport pointer (`udata`) it was started with, from the
// connection's worker thread.
//
// Threads: the six functions from the engine's side (never from a report);
// install both tables during start-up.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZuvevWWWConnection;
// The request's header fields, names and values as text.
typedef std::vector<std::pair<std::string, std::string>> ZuvevWWWHeaders;

// Makes the connection and its request; sends nothing. Owned by the caller
// (ZuvevDestroyWWWConnection).
ZuvevWWWConnection* ZuvevStartWWWConnectionCustom(void* udata, const char* method, const ZuvevWWWHeaders* headers, const char* url);
// Attaches the body (copied; none when null or 0 bytes) and starts the request
// on a worker thread; with blockImmediately, returns once it is done.
void ZuvevSendWWWConnection(ZuvevWWWConnection* connection, const void* data, unsigned length, bool blockImmediately);
int ZuvevBlockWWWConnectionIsDone(ZuvevWWWConnection* connection);
void ZuvevBlockWWWConnectionUntilDone(ZuvevWWWConnection* connection);
// Cancels the request and marks it done; nothing more is reported once it
// has returned.
void ZuvevShouldCancelWWW(ZuvevWWWConnection* connection);
// Cancels anything still running and releases the connection; nothing more
// is reported once it has returned.
void ZuvevDestroyWWWConnection(ZuvevWWWConnection* connection);

struct ZuvevShellWWWFunctions
{
    ZuvevWWWConnection* (*start)(void* udata, const char* method, const ZuvevWWWHeaders* headers, const char* url) = nullptr;
    void (*send)(ZuvevWWWConnection* connection, const void* data, unsigned length, bool blockImmediately) = nullptr;
    int (*isDone)(ZuvevWWWConnection* connection) = nullptr;
    void (*untilDone)(ZuvevWWWConnection* connection) = nullptr;
    void (*cancel)(ZuvevWWWConnection* connection) = nullptr;
    void (*destroy)(ZuvevWWWConnection* connection) = nullptr;
};
// Copied; null removes them.
void ZuvevShellSetWWWFunctions(const ZuvevShellWWWFunctions* functions);

// The engine's report functions (ZuvevReportWWW...,
// PlatformDependent/iPhonePlayer/WebRequest/Transports/TransportiPhone.h).
struct ZuvevWWWReports
{
    void (*receivedResponse)(void* udata, int status, unsigned expectedLength, const char* headerText) = nullptr;
    void (*receivedData)(void* udata, const void* bytes, unsigned length, unsigned expectedLength) = nullptr;
    void (*sentData)(void* udata, unsigned totalWritten, unsigned totalExpected) = nullptr;
    void (*statusError)(void* udata, int code, const char* message) = nullptr;
    void (*finishedLoadingData)(void* udata) = nullptr;
};
// Copied; null removes them (reports are then dropped).
void ZuvevShellSetWWWReports(const ZuvevWWWReports* reports);
// What is installed (all null when nothing is); read by the connection code.
const ZuvevWWWReports& ZuvevShellGetWWWReports();
