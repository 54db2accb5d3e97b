#pragma once
// Reads on the dedicated "AsyncReadManager" thread: the main and loading
// threads queue a command and wait for it later. Commands are served one at a
// time in arrival order from a cache of at most five open files.
//
// Threads: requests and waits from any thread; the reads run on the read
// thread. A command must stay alive until it has completed.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Semaphore.h"

struct AsyncReadCommand
{
    enum Status
    {
        kCompleted = 0,
        kInProgress = 1,  // queued or being served
        kFailed = 2,
        kNotStarted = 3,
    };
    enum RequestKind
    {
        kRead = 0,
        kCloseFile = 1,       // close this path in the open-file cache
        kCloseAllFiles = 2,
    };

    AsyncReadCommand() = default;
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    std::string fileName;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Written under the queue mutex; may be polled without it.
    std::atomic<int> status{kNotStarted};
    int requestKind = kRead;
    void* userData = nullptr;  // the caller's own; the thread ignores it
    bool waiting = false;      // a thread blocks in AsyncReadWaitDone
    Semaphore completion;      // signalled when the status leaves 1 while waiting
};

// Creates the global manager and starts its thread. Engine start-up.
void InitializeAsyncReadManager();
// Stops the thread and destroys the manager; commands it never served end
// with status 2 and their waiters wake. Nothing when there is none.
void CleanupAsyncReadManager();

// Queues the command (status 1) and returns at once. Without a manager the
// command fails at once (status 2).
void AsyncReadRequest(AsyncReadCommand* command);
// Blocks until the command has left status 1; returns at once otherwise.
void AsyncReadWaitDone(AsyncReadCommand* command);
// Afterwards the read thread no longer holds the path open.
void AsyncReadForceCloseFile(const char* path);
