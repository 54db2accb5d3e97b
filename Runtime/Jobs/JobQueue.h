#pragma once
// A pool of worker threads running short functions (jobs) scheduled in groups.
// A group may depend on one other group and is released only once that one
// has completed; a group completes when all its jobs have run, and then its
// optional completion function runs once. A thread that waits for a group
// never sleeps: it claims the group's jobs if nobody has started them and runs
// other ready jobs until the group is complete.
//
// Every queue, pool and group state is lock-free; idle workers sleep on an
// event count that scheduling notifies, one worker per job it adds (at most
// all of them). Any thread may schedule and wait.

#include <atomic>
#include <cstdint>

#include "Runtime/Jobs/AtomicList.h"
#include "Runtime/Jobs/AtomicQueue.h"
#include "Runtime/Jobs/AtomicStack.h"
#include "Runtime/Threads/EventCount.h"
#include "Runtime/Threads/ThreadPriority.h"

class Thread;
struct JobGroup;

typedef void (*JobFunc)(void* userData);
typedef void (*JobForEachFunc)(void* userData, unsigned index);

// A scheduled group and the version it was scheduled at. Old IDs of a reused
// group keep reading complete. A null group means nothing to wait for.
struct JobGroupID
{
    JobGroup* group = nullptr;
    uint32_t version = 0;
};

// One job: an AtomicNode whose payload words are the function, the user data
// and the for-each index (bit 31 set: the function takes the index).
struct JobInfo : AtomicNode
{
    JobGroup* m_Group;

    // Through SetData: a queue consumer that lost the race for this node's
    // previous trip may still be reading these words.
    void Set(void* function, void* userData, uint32_t index)
    {
        SetData(0, function);
        SetData(1, userData);
        SetData(2, reinterpret_cast<void*>((uintptr_t)index));
    }
};

struct alignas(16) JobGroup
{
    // Unclaimed: the group's job chain. Claimed: chains of other groups'
    // jobs waiting for this one. Its tag is the group's state and version.
    AtomicList m_List;
    // Bits 0-30: jobs not yet finished; bit 31: the group also sits in a queue.
    std::atomic<uint32_t> m_ActiveJobs;
    JobInfo* m_LastJob;
    JobFunc m_CompletionFunc;
    void* m_CompletionUserData;
    // The node standing for the group in the group queues and the pool. A
    // queue hands back another node than it was given, so whoever dequeues a
    // group re-binds this.
    AtomicNode* m_Node;
    JobGroup* m_Dependency;
    uint32_t m_DependencyVersion;
    // Atomic because a waiter holding an old ID may read it while the group
    // is being reused.
    std::atomic<int> m_Priority;

    // Its creator's view while it fills the jobs, before scheduling.
    JobInfo* FirstJob() const
    {
        uint64_t tag;
        return static_cast<JobInfo*>(m_List.LoadOwned(tag));
    }
};

class alignas(64) JobQueue
{
public:
    enum JobQueuePriority
    {
        kJobQueuePriorityNormal = 0,      // one worker claims the whole group from the queue
        kJobQueuePriorityHigh = 1,        // the jobs go onto the ready stack at once
        kJobQueuePriorityMainThread = 4,  // only the main thread runs it; one job per group
    };
    enum ShutdownMode
    {
        kShutdownNone = 0,
        kShutdownImmediate = 1,  // workers stop at their next turn
        kShutdownWhenIdle = 2,   // workers stop once they find no work
    };

    // Worker i runs on processor mask 1 << ((firstProcessor + i) mod 32), or
    // anywhere when firstProcessor is negative. The names are not copied.
    JobQueue(unsigned threadCount, int firstProcessor, const char* queueName, const char* threadName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // A group of jobCount jobs chained in order, not yet scheduled; the caller
    // fills the jobs. Null when out of memory.
    JobGroup* CreateGroup(unsigned jobCount, JobGroupID dependency);
    static JobGroupID GetJobGroupID(JobGroup* group);

    JobGroupID ScheduleJob(JobFunc function, void* userData, JobGroupID dependency, JobQueuePriority priority);
    // Job i calls function(userData, i); combine (may be null) runs once after all.
    JobGroup* CreateJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc combine,
                                JobGroupID dependency);
    JobGroupID ScheduleJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc combine,
                                   JobGroupID dependency, JobQueuePriority priority);
    // A one-job group already marked queued, linked after `previous` (may be
    // null) so that ScheduleGroups can queue the whole chain at once.
    JobGroup* CreateJobBatch(JobFunc function, void* userData, JobGroupID dependency, JobGroup* previous);
    // The null ID when the group has no jobs; that group goes back to the pool.
    JobGroupID ScheduleGroup(JobGroup* group, JobQueuePriority priority);
    void ScheduleGroups(JobGroup* first, JobGroup* last);

    // Returns once the group is complete, running jobs meanwhile. On the main
    // thread runMainThreadJobs also lets it run main-thread groups.
    void WaitForJobGroup(JobGroupID id, bool runMainThreadJobs);
    static bool HasJobGroupCompleted(JobGroupID id);

    // One ready job, else one group from the normal queue; true if one ran.
    bool ExecuteOneJob();
    // One main-thread group; true if one ran. Main thread only.
    bool ExecuteOneJobOnMainThread() { return ExecuteJobFromMainQueue(); }

    void SetThreadPriority(ThreadPriority priority);
    // Stops and joins the workers; a second call does nothing. Groups still
    // in the normal queue whose jobs nobody claimed are abandoned; those
    // already run go back to their pool.
    void Shutdown(ShutdownMode mode);

    unsigned GetThreadCount() const { return m_ThreadCount; }
    JobGroupID GetNoDependency() const { return m_NoDependency; }
    const char* GetQueueName() const { return m_QueueName; }
    // Statistics for tests: how often a worker went to sleep and was woken
    // since the queue started, and how many workers are idle now (asleep or
    // about to be).
    uint64_t GetWorkerWakeCount() const { return m_WorkerWakes.load(std::memory_order_relaxed); }
    unsigned GetIdleWorkerCount() const { return m_WorkAvailable.GetWaiterCount(); }

    // Pools of spare groups and jobs shared by every queue; created with the
    // first queue and freed by DestroyJobQueue.
    static AtomicStack* g_GroupPool;
    static AtomicStack* g_JobPool;
    static bool CreatePools();
    static void DestroyPools();

private:
    static void* WorkLoop(void* userData);
    void ProcessJobs();
    bool SpinForWork();
    bool ExecuteJobFromQueue();
    bool ExecuteJobFromMainQueue();
    void Cleanup();
    int Steal(JobGroup* group, AtomicNode* first, uint64_t tag, uint32_t subtract);
    bool Exec(JobInfo* job, uint64_t newTag, uint32_t subtract);
    bool ExecReadyJob();
    void ScheduleDependency(JobGroup* group, AtomicNode* first, AtomicNode* last);
    void WaitForDependency(JobGroup* dependency, uint32_t version);
    void RemoveQueuedMark(JobGroup* group);
    void ReturnGroupNode(JobGroup* group);
    bool HasRealDependency(const JobGroup* group) const;
    void Wake(unsigned count);

    AtomicStack m_Stack;
    AtomicQueue m_Queue;
    AtomicQueue m_MainQueue;
    JobGroupID m_NoDependency;
    unsigned m_ThreadCount;
    Thread* m_Threads;
    EventCount m_WorkAvailable;  // notified when jobs or groups are added, and at shutdown
    std::atomic<uint64_t> m_WorkerWakes{ 0 };
    // Only with another processor can work arrive while a worker polls.
    bool m_SpinPays;
    std::atomic<int> m_SpinningWorkers{ 0 };  // in SpinForWork
    std::atomic<int> m_ShutdownMode;
    std::atomic<int> m_ActiveDequeuers;
    const char* m_QueueName;
    const char* m_ThreadName;
};

// The engine's job system ("Zuvev Job System", workers "Worker Thread"),
// min(cores - 1, 128) workers. Created at graphics start-up, destroyed last
// in engine clean-up. Main thread.
void CreateJobSystem();
void DestroyJobSystem();
void CreateJobQueue(const char* queueName, const char* threadName);
void DestroyJobQueue();
bool JobQueueCreated();
JobQueue* GetJobQueue();
unsigned GetJobQueueThreadCount();
// Runs one pending job of the job system on the calling thread; false when
// there was none or no job system.
bool ExecuteOneJobQueueJob();
