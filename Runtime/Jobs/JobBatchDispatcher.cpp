#include "Runtime/Jobs/JobBatchDispatcher.h"

JobBatchDispatcher::JobBatchDispatcher(JobPriority priority, int maxJobs)
    : m_FirstGroup(nullptr), m_LastGroup(nullptr), m_MaxJobs(maxJobs), m_PendingJobs(0)
{
    JobQueue* queue = GetJobQueue();
    if (queue != nullptr && !(priority & kJobPriorityNoDependencyFlag))
        m_DefaultDependency = queue->GetNoDependency();
    if (m_MaxJobs == kKickPerWorkerThread)
    {
        int workers = (int)GetJobQueueThreadCount();
        m_MaxJobs = workers > 1 ? workers : 1;
    }
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    if (m_PendingJobs > 0)
        KickJobs();
}

void JobBatchDispatcher::ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData,
                                                    const JobFence& dependsOn)
{
    SyncFence(fence);
    JobQueue* queue = GetJobQueue();
    if (queue == nullptr)
    {
        ::ScheduleJobDependsInternal(fence, function, userData, dependsOn, kJobPriorityNormal);  // runs it here
        return;
    }
    JobGroupID dependency = dependsOn.IsEmpty() ? m_DefaultDependency : dependsOn.ID();
    JobGroup* group = queue->CreateJobBatch(function, userData, dependency, m_LastGroup);
    if (group == nullptr)
        return;
    HandleJobKickInternal(queue, fence, group, 1);
}

void JobBatchDispatcher::HandleJobKickInternal(JobQueue* queue, JobFence& fence, JobGroup* group, int jobCount)
{
    if (m_FirstGroup == nullptr)
        m_FirstGroup = group;
    m_LastGroup = group;
    JobGroupID id = JobQueue::GetJobGroupID(group);
    fence.group = id.group;
    fence.version = id.version;
    m_PendingJobs += jobCount;
    if (m_MaxJobs != kNeverKickAutomatically && m_PendingJobs >= m_MaxJobs)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    JobQueue* queue = GetJobQueue();
    if (m_FirstGroup != nullptr && m_PendingJobs > 0 && queue != nullptr)
        queue->ScheduleGroups(m_FirstGroup, m_LastGroup);
    m_PendingJobs = 0;
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
}
