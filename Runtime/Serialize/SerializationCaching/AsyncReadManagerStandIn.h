#pragma once
// Stand-in for the file system's asynchronous read thread until that layer
// exists: exactly the calls the file cacher makes, over the local disk.
// One background thread executes the queued commands in order and keeps files
// open between reads until they are closed.
//
// Threads: requests and waits from any thread; a command belongs to one owner.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Semaphore.h"

enum AsyncReadStatus
{
    kAsyncReadDone = 0,
    kAsyncReadInProgress = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNotStarted = 3,
};

enum AsyncReadRequestKind
{
    kAsyncReadRequestRead = 0,
    kAsyncReadRequestCloseFile = 1,
    kAsyncReadRequestCloseAllFiles = 2,
};

// One request, reused by its owner. A read ends with kAsyncReadDone only when
// the file could be opened and exactly size bytes were read, else kAsyncReadFailed.
struct AsyncReadCommand
{
    std::string fileName;
    void* buffer = nullptr;
    uint32_t size = 0;
    uint64_t offset = 0;
    std::atomic<int> status{kAsyncReadNotStarted};
    int requestKind = kAsyncReadRequestRead;
    Semaphore doneSignal;
};

// Queues the command, sets its status to in progress and returns at once.
void AsyncReadRequest(AsyncReadCommand* command);
// Returns at once unless the command is in progress; then blocks until it ends.
void AsyncReadWaitDone(AsyncReadCommand* command);
// Queues a close of the path's open file and waits until it is done.
void AsyncReadForceCloseFile(const std::string& path);
// Stops the read thread, closes every file and deletes the manager.
void CleanupAsyncReadManager();
