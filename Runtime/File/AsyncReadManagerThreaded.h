#pragma once
// The read thread behind AsyncReadRequest: one queue under one mutex, swapped
// out whole per pass so every read runs without the lock.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/OpenFileCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

// The queue mutex is process-wide rather than a member, so that a waiter or a
// requester racing the manager's destruction never touches a freed mutex.
class AsyncReadManagerThreaded
{
public:
    // Starts the thread.
    AsyncReadManagerThreaded();
    // Stops and joins the thread, then fails every command still queued and
    // wakes its waiters.
    ~AsyncReadManagerThreaded();

    // Queues the command; the caller holds QueueMutex.
    void RequestLocked(AsyncReadCommand* command);
    // Waits without needing a manager: only the command and the mutex are used.
    static void WaitDone(AsyncReadCommand* command);
    // Guards every queue, every command's status and waiting flag, and the global manager.
    static Mutex& QueueMutex();

private:
    static void* ThreadEntry(void* userData);
    void Run();
    void Serve(AsyncReadCommand* command);
    void SetStatusInternal(AsyncReadCommand* command, AsyncReadCommand::Status status);

    dynamic_array<AsyncReadCommand*> m_Pending;
    Semaphore m_Work;  // signalled when a request finds the thread asleep
    bool m_Sleeping = false;  // guarded by QueueMutex
    // Written under QueueMutex, read without it: the idle poll looks at it
    // instead of taking the mutex that every requester and completion needs.
    std::atomic<bool> m_HasPending{false};
    Thread m_Thread;
    OpenFileCache m_Cache;  // read thread only
};
