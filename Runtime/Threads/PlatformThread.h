#pragma once
// The operating-system half of a Thread: one POSIX thread, its default
// scheduling priority and its processor mask. Only Thread uses it.

#include <pthread.h>
#include <sched.h>

#include "Runtime/Threads/ThreadPriority.h"

class Thread;

class PlatformThread
{
public:
    PlatformThread() = default;
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // Starts Thread::RunThreadWrapper on a new thread. stackSize 0 takes the
    // system default; processor -1 means any processor (a mask is recorded,
    // never applied on this platform). Applies the thread's priority when it
    // is not kNormalPriority. Returns false when the system refused the thread.
    bool Create(const Thread* thread, unsigned stackSize, int processor);
    // Moves the running thread to the priority its Thread asks for.
    void UpdatePriority(const Thread* thread) const;
    // Joins the thread and forgets its handle; see Thread::WaitForExit.
    void Join(const Thread* thread);

    // First and last platform steps on the new thread itself.
    static void Enter(const Thread* thread);
    static void Exit(const Thread* thread, void* result);

    static pthread_t GetCurrentThreadID() { return pthread_self(); }

    bool HasHandle() const { return m_Thread != pthread_t(); }
    int GetDefaultPriority() const { return m_DefaultPriority; }
    int GetProcessor() const { return m_Processor; }

    // The scheduling calls, replaceable so that tests can give the scheduler a
    // real priority range (the default policy here has only priority 0).
    struct SchedulingCalls
    {
        int (*getParams)(pthread_t thread, int* policy, sched_param* param);
        int (*setParams)(pthread_t thread, int policy, const sched_param* param);
        int (*priorityMin)(int policy);
        int (*priorityMax)(int policy);
    };
    // Null restores the system calls. Not thread-safe: set it while no
    // engine thread is being created or reprioritized.
    static void SetSchedulingCalls(const SchedulingCalls* calls);

private:
    pthread_t m_Thread = pthread_t();
    int m_DefaultPriority = 0;
    int m_Processor = -1;
};
