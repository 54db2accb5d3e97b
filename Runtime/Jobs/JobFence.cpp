#include "Runtime/Jobs/JobFence.h"

#include <cstddef>

#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Logging/LogAssert.h"

JobGroupID DefaultJobDependency(JobQueue* queue, const JobFence& dependsOn, JobPriority priority)
{
    if (!dependsOn.IsEmpty())
        return dependsOn.ID();
    if (priority & kJobPriorityNoDependencyFlag)
        return JobGroupID();
    return queue->GetNoDependency();
}

JobQueue::JobQueuePriority ToQueuePriority(JobPriority priority, int jobCount)
{
    int value = priority & ~kJobPriorityNoDependencyFlag;
    if (value == JobQueue::kJobQueuePriorityHigh)
        return JobQueue::kJobQueuePriorityHigh;
    // Only the first job of a main-thread group would ever run.
    if (value == JobQueue::kJobQueuePriorityMainThread && jobCount == 1)
        return JobQueue::kJobQueuePriorityMainThread;
    return JobQueue::kJobQueuePriorityNormal;
}

namespace
{
    // Without a job system nothing would ever run the work: run it here.
    JobQueue* QueueOrRunInline()
    {
        JobQueue* queue = GetJobQueue();
        if (queue == nullptr)
            ErrorString("Job scheduled without a job system; it runs on the calling thread");
        return queue;
    }

    void StoreID(JobFence& fence, JobGroupID id)
    {
        fence.group = id.group;
        fence.version = id.version;
    }
}

void ClearFenceWithoutSync(JobFence& fence)
{
    fence.group = nullptr;
    fence.version = 0;
}

void CompleteFenceInternal(JobFence& fence)
{
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForJobGroup(fence.ID(), false);
    ClearFenceWithoutSync(fence);
}

bool IsFenceDone(const JobFence& fence)
{
    return fence.IsEmpty() || JobQueue::HasJobGroupCompleted(fence.ID());
}

void ScheduleJobInternal(JobFence& fence, JobFunc function, void* userData, JobPriority priority)
{
    ScheduleJobDependsInternal(fence, function, userData, JobFence(), priority);
}

void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn,
                                JobPriority priority)
{
    SyncFence(fence);
    JobQueue* queue = QueueOrRunInline();
    if (queue == nullptr)
    {
        function(userData);
        return;
    }
    StoreID(fence, queue->ScheduleJob(function, userData, DefaultJobDependency(queue, dependsOn, priority),
                                      ToQueuePriority(priority, 1)));
}

void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn,
                                            JobPriority priority)
{
    if (count <= 0)
        return;
    SyncFence(fence);
    JobQueue* queue = QueueOrRunInline();
    if (queue == nullptr)
    {
        for (int i = 0; i < count; ++i)
            jobs[i].jobFunc(jobs[i].userData);
        return;
    }
    JobGroup* group = queue->CreateGroup((unsigned)count, DefaultJobDependency(queue, dependsOn, priority));
    if (group == nullptr)
        return;
    int i = 0;
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = static_cast<JobInfo*>(job->Next()), ++i)
        job->Set(reinterpret_cast<void*>(jobs[i].jobFunc), jobs[i].userData, 0);
    StoreID(fence, queue->ScheduleGroup(group, ToQueuePriority(priority, count)));
}

void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count, JobPriority priority)
{
    ScheduleDifferentJobsConcurrentDepends(fence, jobs, count, JobFence(), priority);
}

void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc function, void* userData, int count, JobFunc combine,
                                JobPriority priority)
{
    ScheduleJobForEachDependsInternal(fence, function, userData, count, JobFence(), combine, priority);
}

void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                       const JobFence& dependsOn, JobFunc combine, JobPriority priority)
{
    SyncFence(fence);
    if (count <= 0)
        return;
    JobQueue* queue = QueueOrRunInline();
    if (queue == nullptr)
    {
        for (int i = 0; i < count; ++i)
            function(userData, (unsigned)i);
        if (combine != nullptr)
            combine(userData);
        return;
    }
    StoreID(fence, queue->ScheduleJobsForEach(function, userData, (unsigned)count, combine,
                                              DefaultJobDependency(queue, dependsOn, priority),
                                              ToQueuePriority(priority, count)));
}

bool ExecuteOneJobInMainThread()
{
    JobQueue* queue = GetJobQueue();
    return queue != nullptr && queue->ExecuteOneJobOnMainThread();
}

void BeginJobSet(JobFence& fence, int count)
{
    SyncFence(fence);
    if (count <= 0)
        return;
    size_t size = offsetof(JobSetData, entries) + sizeof(JobGroupID) * (size_t)count;
    JobSetData* set = static_cast<JobSetData*>(JobSystemAllocate(size, kMemTempJobAlloc));
    if (set == nullptr)
        return;  // the groups then complete their own fences one by one
    set->capacity = count;
    set->count = 0;
    set->ended = 0;
    fence.group = reinterpret_cast<JobGroup*>(set);
    fence.version = 0;
}

void ScheduleJobForEachJobSetInternal(JobFence& setFence, JobForEachFunc function, void* userData, int count,
                                      const JobFence& dependsOn, JobFunc combine, JobPriority priority)
{
    JobFence groupFence;
    ScheduleJobForEachDependsInternal(groupFence, function, userData, count, dependsOn, combine, priority);
    JobSetData* set = reinterpret_cast<JobSetData*>(setFence.group);
    if (set == nullptr || set->count >= set->capacity)
    {
        if (set != nullptr)
            ErrorString("ScheduleJobForEachJobSetInternal: more groups than the job set was begun for");
        SyncFence(groupFence);  // still complete, in place of joining the set
        return;
    }
    set->entries[set->count++] = groupFence.ID();
}

void EndJobSet(JobFence& fence, JobPriority priority)
{
    if (fence.IsEmpty())
        return;
    JobSetData* set = reinterpret_cast<JobSetData*>(fence.group);
    ClearFenceWithoutSync(fence);
    set->ended = 1;
    JobFence first;
    if (set->count > 0)
    {
        first.group = set->entries[0].group;
        first.version = set->entries[0].version;
    }
    ScheduleJobDependsInternal(fence, WaitForJobSetJob, set, first, priority);
}

void WaitForJobSetJob(void* setData)
{
    JobSetData* set = static_cast<JobSetData*>(setData);
    JobQueue* queue = GetJobQueue();
    for (int i = 0; i < set->count && queue != nullptr; ++i)
        queue->WaitForJobGroup(set->entries[i], false);
    JobSystemFree(set, kMemTempJobAlloc);
}
