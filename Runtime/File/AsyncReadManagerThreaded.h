#pragma once
// The read thread behind AsyncReadRequest: one queue under one mutex, swapped
// out whole per pass so every read runs without the lock.

#include <atomic>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/OpenFileCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

// The queue mutex and the event count the thread sleeps on are process-wide
// rather than members, so that a waiter or a requester racing the manager's
// destruction never touches a freed mutex or wakes a freed thread record.
class AsyncReadManagerThreaded
{
public:
    // Starts the thread.
    AsyncReadManagerThreaded();
    // Stops and joins the thread, then fails every command still queued and
    // wakes its waiters.
    ~AsyncReadManagerThreaded();

    // Queues the command; the caller holds QueueMutex and calls WakeReadThread
    // once it has released it.
    void RequestLocked(AsyncReadCommand* command);
    // Ends the read thread's sleep, if it sleeps. Outside QueueMutex: a thread
    // woken while the waker holds the mutex would only block on it.
    static void WakeReadThread();
    // Waits without needing a manager: only the command and the mutex are used.
    static void WaitDone(AsyncReadCommand* command);
    // Guards every queue, every command's status and waiting flag, and the global manager.
    static Mutex& QueueMutex();

    // Statistics for tests: how often a read thread went idle and left it
    // again (woken by a request or by its shutdown), and whether it is idle now.
    static uint64_t GetWakeCount();
    static bool IsReadThreadIdle();

private:
    static void* ThreadEntry(void* userData);
    void Run();
    void Serve(AsyncReadCommand* command);
    void SetStatusInternal(AsyncReadCommand* command, AsyncReadCommand::Status status);

    dynamic_array<AsyncReadCommand*> m_Pending;
    // Written under QueueMutex, read without it: the thread looks at it before
    // it sleeps instead of taking the mutex that every requester and
    // completion needs.
    std::atomic<bool> m_HasPending{false};
    Thread m_Thread;
    OpenFileCache m_Cache;  // read thread only
};
