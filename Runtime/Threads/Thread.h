#pragma once
// An engine thread: starts a named operating-system thread on an entry
// function and joins it. Every engine thread but the main one starts here, so
// each gets its allocator state at start and gives it back at exit.

#include <atomic>

#include "Runtime/Threads/PlatformThread.h"
#include "Runtime/Threads/ThreadPriority.h"

typedef pthread_t ThreadId;

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    // The thread must have been joined (WaitForExit) before.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Clears the quit request and starts the entry function on a new thread.
    // stackSize 0 is the system default; processor -1 is any processor. The
    // thread can be run again once it has been joined.
    void Run(EntryFunction entry, void* userData, unsigned stackSize = 0, int processor = -1);
    // Joins the thread, first asking it to quit when signalQuit is true. Safe on
    // a thread that has ended or never ran.
    void WaitForExit(bool signalQuit = false);
    // Asks the entry function to return; it polls IsQuitSignaled.
    void SignalQuit() { m_ShouldQuit.store(true); }
    bool IsQuitSignaled() const { return m_ShouldQuit.load(); }
    // True from Run until the entry function has returned.
    bool IsRunning() const { return m_Running.load(); }

    // Stored, and applied at once while the thread runs; before Run it is
    // applied when the thread is created.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // The name is applied to the system thread when it starts (cut to the 15
    // characters Linux allows); a name set after Run is not applied. The string
    // is not copied: it must outlive the thread.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    // Sleeps the calling thread; see ThreadHelper::Sleep.
    static void Sleep(double seconds);

    // The main thread; set at static initialization and again at engine start.
    static ThreadId mainThreadId;
    static ThreadId GetCurrentThreadID() { return PlatformThread::GetCurrentThreadID(); }
    static bool CurrentThreadIsMainThread() { return pthread_equal(GetCurrentThreadID(), mainThreadId) != 0; }

private:
    friend class PlatformThread;
    static void* RunThreadWrapper(void* thread);

    PlatformThread m_Thread;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_ShouldQuit;
    ThreadPriority m_Priority;
    const char* m_Name;
};
