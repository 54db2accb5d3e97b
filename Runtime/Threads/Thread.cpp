#include "Runtime/Threads/Thread.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogMainThread.h"
#include "Runtime/Threads/ThreadHelper.h"
#include "Runtime/Threads/ThreadStartHooks.h"

ThreadId Thread::mainThreadId = pthread_self();

namespace
{
    // Constant-initialised, so hooks installed by any static initialiser stay.
    ThreadStartHook* s_EnterHook = nullptr;
    ThreadStartHook* s_ExitHook = nullptr;

    // The log sink below tells its callbacks whether a message came from the
    // main thread.
    const bool s_LogQueryInstalled = (SetLogIsMainThreadQuery(&Thread::CurrentThreadIsMainThread), true);
}

void SetThreadStartHooks(ThreadStartHook* enter, ThreadStartHook* exit)
{
    s_EnterHook = enter;
    s_ExitHook = exit;
}

Thread::Thread()
    : m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_ShouldQuit(false)
    , m_Priority(kNormalPriority)
    , m_Name(nullptr)
{
}

Thread::~Thread()
{
    AssertMsg(!m_Thread.HasHandle(), "A thread was destroyed without being joined");
}

void Thread::Run(EntryFunction entry, void* userData, unsigned stackSize, int processor)
{
    AssertMsg(!m_Thread.HasHandle(), "Thread::Run on a thread that has not been joined");
    m_ShouldQuit.store(false);
    m_EntryPoint = entry;
    m_UserData = userData;
    m_Running.store(true);
    if (!m_Thread.Create(this, stackSize, processor))
        m_Running.store(false);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    m_Thread.Join(this);
    m_Running.store(false);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (IsRunning() && m_Thread.HasHandle())
        m_Thread.UpdatePriority(this);
}

void Thread::Sleep(double seconds)
{
    ThreadHelper::Sleep(seconds);
}

void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    if (s_EnterHook != nullptr)
        s_EnterHook();
    PlatformThread::Enter(thread);
    ThreadHelper::SetThreadName(thread);
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // From here on the owner may join and destroy the Thread: touch it no more.
    thread->m_Running.store(false);  // sequentially consistent: a full barrier
    if (s_ExitHook != nullptr)
        s_ExitHook();
    PlatformThread::Exit(thread, result);
    return result;
}
