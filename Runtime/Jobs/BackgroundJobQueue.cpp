#include "Runtime/Jobs/BackgroundJobQueue.h"

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<BackgroundJobQueue> s_BackgroundJobQueue(kMemJobScheduler, 16, kRuntimeStaticInitializeOnFirstAccess,
                                                           "Jobs", "BackgroundJobQueue");
}

BackgroundJobQueue* GetBackgroundJobQueue()
{
    const bool existed = s_BackgroundJobQueue.IsInitialized();
    BackgroundJobQueue* queue = s_BackgroundJobQueue.Get();
    if (!existed && queue != nullptr)
        queue->Initialize();
    return queue;
}

BackgroundJobQueue::BackgroundJobQueue() : m_Queue(nullptr), m_MainThreadJobs(kMemDynamicArray), m_Initialized(false)
{
}

bool BackgroundJobQueue::Initialize()
{
    if (m_Initialized)
        return false;
    m_Queue = ZUVEV_NEW(JobQueue, kMemJobScheduler)((unsigned)systeminfo::GetProcessorCount(), -1,
                                                    "Background Workers", "BackgroundWorker");
    if (m_Queue == nullptr)
    {
        ErrorString("BackgroundJobQueue: could not create its job queue");
        return false;
    }
    m_Queue->SetThreadPriority(kLowPriority);
    m_Initialized = true;
    return true;
}

void BackgroundJobQueue::Shutdown()
{
    if (!m_Initialized)
        return;
    m_Queue->Shutdown(JobQueue::kShutdownImmediate);
    ZUVEV_DELETE(m_Queue, kMemJobScheduler);
    m_Initialized = false;
}

JobGroupID BackgroundJobQueue::ScheduleJob(JobFunc function, void* userData, JobGroupID dependency)
{
    if (!m_Initialized)
    {
        ErrorString("BackgroundJobQueue: work scheduled before Initialize or after Shutdown");
        return JobGroupID();
    }
    if (dependency.group == nullptr)
        dependency = m_Queue->GetNoDependency();
    return m_Queue->ScheduleJob(function, userData, dependency, JobQueue::kJobQueuePriorityNormal);
}

void BackgroundJobQueue::WaitForJob(JobGroupID id)
{
    if (m_Initialized)
        m_Queue->WaitForJobGroup(id, false);
}

void BackgroundJobQueue::ScheduleMainThreadJob(JobFunc function, void* userData)
{
    Mutex::AutoLock lock(m_Mutex);
    m_MainThreadJobs.push_back(Job{ function, userData });
}

void BackgroundJobQueue::ExecuteMainThreadJobs()
{
    if (!m_Initialized)
        return;
    dynamic_array<Job> jobs(kMemDynamicArray);
    {
        Mutex::AutoLock lock(m_Mutex);
        jobs.swap(m_MainThreadJobs);
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].m_Func(jobs[i].m_UserData);
}
