#include "Runtime/Threads/PlatformThread.h"

#include <cerrno>
#include <cstdio>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"

namespace
{
    const PlatformThread::SchedulingCalls kSystemScheduling = {
        &pthread_getschedparam,
        &pthread_setschedparam,
        &sched_get_priority_min,
        &sched_get_priority_max,
    };
    const PlatformThread::SchedulingCalls* s_Scheduling = &kSystemScheduling;

    const char* NameForMessage(const Thread* thread)
    {
        return thread->GetName() != nullptr ? thread->GetName() : "";
    }
}

void PlatformThread::SetSchedulingCalls(const SchedulingCalls* calls)
{
    s_Scheduling = calls != nullptr ? calls : &kSystemScheduling;
}

bool PlatformThread::Create(const Thread* thread, unsigned stackSize, int processor)
{
    m_Processor = processor;
    m_DefaultPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    const int result = pthread_create(&m_Thread, usedAttributes, &Thread::RunThreadWrapper, const_cast<Thread*>(thread));
    if (usedAttributes != nullptr)
        pthread_attr_destroy(usedAttributes);
    if (result != 0)
    {
        m_Thread = pthread_t();
        char message[1024];
        snprintf(message, sizeof(message), "Could not create thread '%s': %d", NameForMessage(thread), result);
        ErrorString(message);
        return false;
    }

    int policy;
    sched_param param;
    if (s_Scheduling->getParams(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;
    if (thread->GetPriority() != kNormalPriority)
        UpdatePriority(thread);
    return true;
}

void PlatformThread::UpdatePriority(const Thread* thread) const
{
    int policy;
    sched_param param;
    if (s_Scheduling->getParams(m_Thread, &policy, &param) != 0)
        return;
    const int minimum = s_Scheduling->priorityMin(policy);
    const int maximum = s_Scheduling->priorityMax(policy);
    int target;
    switch (thread->GetPriority())
    {
        case kBelowNormalPriority: target = minimum + (m_DefaultPriority - minimum) / 2; break;
        case kNormalPriority: target = m_DefaultPriority; break;
        case kHighPriority: target = maximum; break;
        default: target = minimum; break;
    }
    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    s_Scheduling->setParams(m_Thread, policy, &param);
}

void PlatformThread::Join(const Thread* thread)
{
    const bool selfJoin = HasHandle() && pthread_equal(m_Thread, GetCurrentThreadID());
    if (selfJoin)
    {
        char message[1024];
        snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", NameForMessage(thread));
        ErrorString(message);
    }
    if (!HasHandle())
        return;
    // A thread cannot join itself: the system would answer EDEADLK. Nobody can
    // join it once the handle is gone, so it is detached instead, and the
    // system reclaims it when it ends.
    const int result = selfJoin ? EDEADLK : pthread_join(m_Thread, nullptr);
    if (result != 0)
    {
        char message[64];
        snprintf(message, sizeof(message), "Error joining threads: %d", result);
        ErrorString(message);
    }
    if (selfJoin)
        pthread_detach(m_Thread);
    m_Thread = pthread_t();
}

void PlatformThread::Enter(const Thread* thread)
{
    ThreadHelper::SetThreadProcessor(thread, thread->m_Thread.m_Processor);
}

void PlatformThread::Exit(const Thread*, void*)
{
}
