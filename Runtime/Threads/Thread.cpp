#include "Runtime/Threads/Thread.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/ThreadHelper.h"

ThreadId Thread::mainThreadId = pthread_self();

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
    GetMemoryManager().ThreadInitialize(0);
    PlatformThread::Enter(thread);
    ThreadHelper::SetThreadName(thread);
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // From here on the owner may join and destroy the Thread: touch it no more.
    thread->m_Running.store(false);  // sequentially consistent: a full barrier
    GetMemoryManager().ThreadCleanup();
    PlatformThread::Exit(thread, result);
    return result;
}
