#pragma once
// Collects many single-job groups and submits them to the job system's normal
// queue in one operation: when maxJobs are pending, on KickJobs, or at
// destruction. A fence may be waited on before the kick: the waiter runs the
// job itself and a worker retires the queued node later.
// Used by one thread at a time.

#include "Runtime/Jobs/JobFence.h"

class JobBatchDispatcher
{
public:
    enum
    {
        kNeverKickAutomatically = -1,
        kKickPerWorkerThread = -2,  // the job system's worker count, at least 1
    };

    // The priority is used only for its no-dependency flag.
    explicit JobBatchDispatcher(JobPriority priority = kJobPriorityNormal, int maxJobs = kKickPerWorkerThread);
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn);
    void ScheduleJob(JobFence& fence, JobFunc function, void* userData)
    {
        ScheduleJobDependsInternal(fence, function, userData, JobFence());
    }
    void KickJobs();

    int GetPendingJobs() const { return m_PendingJobs; }
    int GetMaxJobs() const { return m_MaxJobs; }

private:
    void HandleJobKickInternal(JobQueue* queue, JobFence& fence, JobGroup* group, int jobCount);

    JobGroup* m_FirstGroup;
    JobGroup* m_LastGroup;
    JobGroupID m_DefaultDependency;
    int m_MaxJobs;
    int m_PendingJobs;
};
