#pragma once
// The interface engine features use to run work on the job system: a fence per
// piece of scheduled work, functions scheduling single jobs, arrays of
// different jobs and for-each jobs (optionally after another fence), and job
// sets that put several for-each groups behind one fence. All of them use the
// global job queue (GetJobQueue).
//
// Scheduling into a fence first completes the work it still holds. Without a
// job system the work runs at once on the calling thread and the fence stays
// empty.

#include "Runtime/Jobs/JobQueue.h"

// The queue priority (0 normal, 1 high, 4 main thread) plus an optional flag:
// with kJobPriorityNoDependencyFlag, work scheduled without a dependency gets
// none at all instead of the queue's no-dependency marker (for the queue both
// mean "do not wait").
enum JobPriority
{
    kJobPriorityNormal = 0,
    kJobPriorityHigh = 1,
    kJobPriorityNoDependencyFlag = 2,
    kJobPriorityMainThread = 4,
};

// At most one outstanding group. Between BeginJobSet and EndJobSet `group`
// holds the set's data instead.
struct JobFence
{
    JobGroup* group = nullptr;
    uint32_t version = 0;

    bool IsEmpty() const { return group == nullptr; }
    JobGroupID ID() const { return JobGroupID{ group, version }; }
};

struct Job
{
    JobFunc jobFunc;
    void* userData;
};

// Capacity and used entries of a job set, then `capacity` group IDs.
struct JobSetData
{
    int capacity;
    int count;
    int ended;
    JobGroupID entries[1];
};

void ClearFenceWithoutSync(JobFence& fence);
// Waits for the fence's group (without running main-thread jobs) and empties it.
void CompleteFenceInternal(JobFence& fence);
inline void SyncFence(JobFence& fence)
{
    if (!fence.IsEmpty())
        CompleteFenceInternal(fence);
}
bool IsFenceDone(const JobFence& fence);

void ScheduleJobInternal(JobFence& fence, JobFunc function, void* userData, JobPriority priority);
// Starts only after dependsOn's work has completed; an empty dependsOn means none.
void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn,
                                JobPriority priority);
// One group whose job i runs jobs[i]. A count of 0 does nothing at all.
void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn,
                                            JobPriority priority);
void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count, JobPriority priority);
// Job i calls function(userData, i); combine (may be null) runs once after all.
// A count of 0 completes the fence and leaves it empty without calling combine.
void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc function, void* userData, int count, JobFunc combine,
                                JobPriority priority);
void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                       const JobFence& dependsOn, JobFunc combine, JobPriority priority);
// Runs one main-thread group of the job system; the player loop calls it once per frame.
bool ExecuteOneJobInMainThread();

// Job sets: BeginJobSet (count groups at most), then up to `count`
// ScheduleJobForEachJobSetInternal calls on the same fence, then EndJobSet,
// after which the fence completes when every group of the set has.
void BeginJobSet(JobFence& fence, int count);
void ScheduleJobForEachJobSetInternal(JobFence& setFence, JobForEachFunc function, void* userData, int count,
                                      const JobFence& dependsOn, JobFunc combine, JobPriority priority);
void EndJobSet(JobFence& fence, JobPriority priority);
// The job EndJobSet schedules: waits for every group of the set, then frees it.
void WaitForJobSetJob(void* setData);

// The dependency work gets when dependsOn is empty, after the priority's flag.
JobGroupID DefaultJobDependency(JobQueue* queue, const JobFence& dependsOn, JobPriority priority);
// The queue priority for a group of jobCount jobs: the flag is stripped, and a
// main-thread group may hold only one job.
JobQueue::JobQueuePriority ToQueuePriority(JobPriority priority, int jobCount);
