#include "Runtime/Jobs/JobQueue.h"

#include <chrono>
#include <new>
#include <sched.h>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

// Group state, with t the (even) tag a group is scheduled at and v = t + 2 the
// version in its ID: tag t unclaimed, t + 1 claimed (running), t + 2 or more
// complete. A main-thread group stays at t while its job runs.

AtomicStack* JobQueue::g_GroupPool = nullptr;
AtomicStack* JobQueue::g_JobPool = nullptr;

namespace
{
    const uint32_t kQueuedMark = 0x80000000u;
    const uint32_t kJobCountMask = 0x7FFFFFFFu;
    const uint32_t kIndexedJob = 0x80000000u;
    const unsigned kMaxWorkerThreads = 128;
    // Idle workers poll with a processor pause for this long before they sleep
    // on the semaphore. Work that comes sooner (the next group of a frame's
    // chain) skips a sleep and a wake-up; longer polls only burn a core.
    const std::chrono::nanoseconds kIdleSpinTime = std::chrono::microseconds(5);
    const int kIdleSpinRoundsPerClockRead = 16;
    // Waiters that find nothing to run pause this many turns (some 40 us)
    // before they yield on each further turn.
    const int kWaitSpinRounds = 2000;

    JobQueue* g_JobQueue = nullptr;

    // On a loaded machine the thread that holds the awaited job, or the one
    // that would schedule the next, may be waiting for a processor; a yield
    // hands it ours. A pause alone would keep spinning on it.
    void YieldProcessor()
    {
        sched_yield();
    }

    // The idle turns of a waiting thread: pauses first, yields once the wait
    // has gone on for a while. A waiter never sleeps.
    class WaitSpin
    {
    public:
        void Turn()
        {
            if (m_Rounds < kWaitSpinRounds)
            {
                ++m_Rounds;
                AtomicList::Relax();
            }
            else
                YieldProcessor();
        }

    private:
        int m_Rounds = 0;
    };

    AtomicNode* LastOfChain(AtomicNode* first, unsigned& count)
    {
        count = 1;
        while (first->Next() != nullptr)
        {
            first = first->Next();
            ++count;
        }
        return first;
    }

    template<typename T>
    T* NewPooled(MemLabelIdentifier label)
    {
        void* memory = JobSystemAllocate(sizeof(T), label);
        return memory != nullptr ? new (memory) T() : nullptr;
    }
}

bool JobQueue::CreatePools()
{
    if (g_GroupPool == nullptr)
        g_GroupPool = CreateAtomicStack();
    if (g_JobPool == nullptr)
        g_JobPool = CreateAtomicStack();
    return g_GroupPool != nullptr && g_JobPool != nullptr;
}

void JobQueue::DestroyPools()
{
    if (g_GroupPool != nullptr)
    {
        while (AtomicNode* node = g_GroupPool->Pop())
        {
            JobGroup* group = static_cast<JobGroup*>(node->GetData(0));
            group->~JobGroup();
            JobSystemFree(group, kMemThread);
            JobSystemFree(node, kMemThread);
        }
        DestroyAtomicStack(g_GroupPool);
        g_GroupPool = nullptr;
    }
    if (g_JobPool != nullptr)
    {
        while (AtomicNode* job = g_JobPool->Pop())
            JobSystemFree(job, kMemThread);
        DestroyAtomicStack(g_JobPool);
        g_JobPool = nullptr;
    }
}

JobQueue::JobQueue(unsigned threadCount, int firstProcessor, const char* queueName, const char* threadName)
    : m_ThreadCount(0), m_Threads(nullptr), m_SpinPays(systeminfo::GetProcessorCount() > 1), m_ShutdownMode(kShutdownNone),
      m_ActiveDequeuers(0), m_QueueName(queueName), m_ThreadName(threadName)
{
    if (!CreatePools())
        ErrorString("JobQueue: could not create the group and job pools");
    m_NoDependency = GetJobGroupID(CreateGroup(0, JobGroupID()));

    if (threadCount == 0)
        return;
    m_Threads = static_cast<Thread*>(JobSystemAllocate(sizeof(Thread) * threadCount, kMemThread));
    if (m_Threads == nullptr)
    {
        ErrorString("JobQueue: could not allocate the worker threads; jobs run on waiting threads");
        return;
    }
    m_ThreadCount = threadCount;
    for (unsigned i = 0; i < threadCount; ++i)
    {
        Thread* thread = new (&m_Threads[i]) Thread();
        thread->SetName(threadName);
        int processor = firstProcessor < 0 ? -1 : (int)(1u << ((unsigned)(firstProcessor + (int)i) % 32));
        thread->Run(WorkLoop, this, 0, processor);
    }
}

JobQueue::~JobQueue()
{
    Shutdown(kShutdownImmediate);
}

void JobQueue::Shutdown(ShutdownMode mode)
{
    int expected = kShutdownNone;
    if (!m_ShutdownMode.compare_exchange_strong(expected, mode))
        return;
    m_WorkAvailable.NotifyAll();
    for (unsigned i = 0; i < m_ThreadCount; ++i)
    {
        m_Threads[i].WaitForExit(true);
        m_Threads[i].~Thread();
    }
    JobSystemFree(m_Threads, kMemThread);
    m_Threads = nullptr;
    m_ThreadCount = 0;
    while (ExecuteJobFromMainQueue())
    {
    }
    // A group that a waiter or a dependent ran keeps its node in the normal
    // queue until someone dequeues it; only then does it go back to its pool.
    while (!m_Queue.IsEmpty())
        Cleanup();
    // The spare groups and jobs stay in the shared pools: another queue may be
    // taking from them right now. DestroyJobQueue frees them.
    if (m_NoDependency.group != nullptr && g_GroupPool != nullptr)
        g_GroupPool->Push(m_NoDependency.group->m_Node);
    m_NoDependency = JobGroupID();
}

JobGroup* JobQueue::CreateGroup(unsigned jobCount, JobGroupID dependency)
{
    if (g_GroupPool == nullptr || g_JobPool == nullptr)
    {
        ErrorString("JobQueue: the job pools do not exist");
        return nullptr;
    }
    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    for (unsigned i = 0; i < jobCount; ++i)
    {
        JobInfo* job = static_cast<JobInfo*>(g_JobPool->Pop());
        if (job == nullptr && (job = NewPooled<JobInfo>(kMemThread)) == nullptr)
        {
            if (first != nullptr)
                g_JobPool->PushAll(first, last);
            return nullptr;
        }
        job->Link(nullptr);
        if (last != nullptr)
            last->Link(job);
        else
            first = job;
        last = job;
    }

    JobGroup* group;
    AtomicNode* node = g_GroupPool->Pop();
    if (node != nullptr)
        group = static_cast<JobGroup*>(node->GetData(0));
    else
    {
        node = NewPooled<AtomicNode>(kMemThread);
        group = node != nullptr ? NewPooled<JobGroup>(kMemThread) : nullptr;
        if (group == nullptr)
        {
            JobSystemFree(node, kMemThread);
            if (first != nullptr)
                g_JobPool->PushAll(first, last);
            return nullptr;
        }
        group->m_List.Init();
        group->m_Priority.store(kJobQueuePriorityNormal, std::memory_order_relaxed);
        node->SetData(0, group);
    }
    group->m_Node = node;
    for (JobInfo* job = first; job != nullptr; job = static_cast<JobInfo*>(job->Next()))
        job->m_Group = group;
    group->m_LastJob = last;
    group->m_ActiveJobs.store(jobCount);
    group->m_CompletionFunc = nullptr;
    group->m_CompletionUserData = nullptr;
    group->m_Dependency = dependency.group;
    group->m_DependencyVersion = dependency.version;
    if (jobCount > 0)
        group->m_List.SetFirstOwned(first);  // not scheduled yet: the tag stays
    return group;
}

JobGroupID JobQueue::GetJobGroupID(JobGroup* group)
{
    JobGroupID id;
    if (group != nullptr)
    {
        id.group = group;
        id.version = (uint32_t)(group->m_List.Tag() + 2);
    }
    return id;
}

bool JobQueue::HasJobGroupCompleted(JobGroupID id)
{
    if (id.group == nullptr)
        return true;
    uint32_t tag = (uint32_t)id.group->m_List.Tag();
    return tag != id.version - 2 && tag != id.version - 1;
}

JobGroupID JobQueue::ScheduleJob(JobFunc function, void* userData, JobGroupID dependency, JobQueuePriority priority)
{
    JobGroup* group = CreateGroup(1, dependency);
    if (group == nullptr)
        return JobGroupID();
    group->FirstJob()->Set(reinterpret_cast<void*>(function), userData, 0);
    return ScheduleGroup(group, priority);
}

JobGroup* JobQueue::CreateJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc combine,
                                      JobGroupID dependency)
{
    JobGroup* group = CreateGroup(count, dependency);
    if (group == nullptr)
        return nullptr;
    unsigned index = 0;
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = static_cast<JobInfo*>(job->Next()))
        job->Set(reinterpret_cast<void*>(function), userData, (index++) | kIndexedJob);
    group->m_CompletionFunc = combine;
    group->m_CompletionUserData = userData;
    return group;
}

JobGroupID JobQueue::ScheduleJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc combine,
                                         JobGroupID dependency, JobQueuePriority priority)
{
    JobGroup* group = CreateJobsForEach(function, userData, count, combine, dependency);
    if (group == nullptr)
        return JobGroupID();
    return ScheduleGroup(group, priority);
}

JobGroup* JobQueue::CreateJobBatch(JobFunc function, void* userData, JobGroupID dependency, JobGroup* previous)
{
    JobGroup* group = CreateGroup(1, dependency);
    if (group == nullptr)
        return nullptr;
    group->FirstJob()->Set(reinterpret_cast<void*>(function), userData, 0);
    group->m_ActiveJobs.fetch_or(kQueuedMark);
    group->m_Priority.store(kJobQueuePriorityNormal, std::memory_order_relaxed);
    group->m_Node->Link(nullptr);
    if (previous != nullptr)
        previous->m_Node->Link(group->m_Node);
    return group;
}

JobGroupID JobQueue::ScheduleGroup(JobGroup* group, JobQueuePriority priority)
{
    // The creator schedules: nobody else writes the list before this call.
    uint64_t tag;
    AtomicNode* first = group->m_List.LoadOwned(tag);
    if (first == nullptr)
    {
        // A group of no jobs is never scheduled: nothing else would return it.
        g_GroupPool->Push(group->m_Node);
        return JobGroupID();
    }
    JobGroupID id{ group, (uint32_t)(tag + 2) };
    group->m_Priority.store(priority, std::memory_order_relaxed);
    unsigned count = group->m_ActiveJobs.load() & kJobCountMask;
    if (priority == kJobQueuePriorityHigh)
    {
        group->m_List.Reset(nullptr, tag + 1);
        if (HasRealDependency(group))
            ScheduleDependency(group, first, group->m_LastJob);
        else
            m_Stack.PushAll(first, group->m_LastJob);
        Wake(count);
    }
    else if (priority == kJobQueuePriorityMainThread)
    {
        group->m_ActiveJobs.fetch_or(kQueuedMark);
        m_MainQueue.Enqueue(group->m_Node);
    }
    else
    {
        group->m_Priority.store(kJobQueuePriorityNormal, std::memory_order_relaxed);
        group->m_ActiveJobs.fetch_or(kQueuedMark);
        m_Queue.Enqueue(group->m_Node);
        Wake(count);
    }
    return id;
}

void JobQueue::ScheduleGroups(JobGroup* first, JobGroup* last)
{
    if (first == nullptr)
        return;
    unsigned count = 0;
    AtomicNode* lastNode = first->m_Node;
    for (AtomicNode* node = first->m_Node; node != nullptr; node = node->Next())
    {
        JobGroup* group = static_cast<JobGroup*>(node->GetData(0));
        if (group == nullptr)
            break;
        lastNode = node;
        count += group->m_ActiveJobs.load() & kJobCountMask;
        if (group == last)
            break;
    }
    m_Queue.EnqueueAll(first->m_Node, lastNode);
    Wake(count);
}

bool JobQueue::HasRealDependency(const JobGroup* group) const
{
    return group->m_Dependency != nullptr && group->m_Dependency != m_NoDependency.group;
}

void JobQueue::Wake(unsigned count)
{
    if (count > m_ThreadCount)
        count = m_ThreadCount;
    // Spinning workers take the first jobs; the scheduler, which would
    // otherwise pay a wake call for each single job, wakes only the rest.
    const unsigned spinning = (unsigned)m_SpinningWorkers.load();
    if (count > spinning)
        m_WorkAvailable.Notify(count - spinning);
}

void JobQueue::ReturnGroupNode(JobGroup* group)
{
    // The completion exchange may still be under way on another thread.
    while ((group->m_List.TagHint() & 1) || (group->m_List.Tag() & 1))
        AtomicList::Relax();
    g_GroupPool->Push(group->m_Node);
}

void JobQueue::RemoveQueuedMark(JobGroup* group)
{
    if (group->m_ActiveJobs.fetch_add(kQueuedMark) + kQueuedMark == 0)
        ReturnGroupNode(group);
}

int JobQueue::Steal(JobGroup* group, AtomicNode* first, uint64_t tag, uint32_t subtract)
{
    if (group->m_List.Clear(first, tag) != nullptr)
    {
        JobInfo* last = group->m_LastJob;
        if (!HasRealDependency(group))
        {
            int result = 1;
            if (first != last)
            {
                m_Stack.PushAll(first->Next(), last);
                result = -1;
            }
            Exec(static_cast<JobInfo*>(first), tag + 2, subtract);
            return result;
        }
        ScheduleDependency(group, first, last);
    }
    if (subtract & kQueuedMark)
        RemoveQueuedMark(group);
    return 0;
}

void JobQueue::ScheduleDependency(JobGroup* group, AtomicNode* first, AtomicNode* last)
{
    while (HasRealDependency(group))
    {
        JobGroup* dependency = group->m_Dependency;
        const uint32_t version = group->m_DependencyVersion;
        uint64_t tag;
        AtomicNode* dependencyFirst = dependency->m_List.Load(tag);
        const uint32_t state = (uint32_t)tag;

        if (state == version - 2 && dependencyFirst != nullptr && dependency->m_Priority.load(std::memory_order_relaxed) != kJobQueuePriorityMainThread)
        {
            if (dependency->m_List.Clear(dependencyFirst, tag) == nullptr)
            {
                // Claimed by someone else meanwhile: park on it, unless it has
                // already completed.
                if (!dependency->m_List.Add(first, last, tag + 1))
                    m_Stack.PushAll(first, last);
                return;
            }
            // We claimed it and nobody runs its jobs yet, so parking succeeds;
            // then start it, from the front of its own dependency chain.
            dependency->m_List.Add(first, last, tag + 1);
            first = dependencyFirst;
            last = dependency->m_LastJob;
            group = dependency;
            continue;
        }
        if (state == version - 1)
        {
            if (!dependency->m_List.Add(first, last, tag))
                m_Stack.PushAll(first, last);
            return;
        }
        // Complete; or a main-thread group, which only the main thread runs and
        // nobody parks on: the jobs wait for it when they run (Exec).
        m_Stack.PushAll(first, last);
        return;
    }
    m_Stack.PushAll(first, last);
}

void JobQueue::WaitForDependency(JobGroup* dependency, uint32_t version)
{
    WaitSpin spin;
    for (;;)
    {
        uint64_t tag = dependency->m_List.TagHint();
        uint32_t state = (uint32_t)tag;
        if (state != version - 2 && state != version - 1)
        {
            state = (uint32_t)dependency->m_List.Tag();
            if (state != version - 2 && state != version - 1)
                return;
        }
        const bool mainThreadGroup = dependency->m_Priority.load(std::memory_order_relaxed) == kJobQueuePriorityMainThread;
        if (!mainThreadGroup && state == version - 2)
        {
            AtomicNode* first = dependency->m_List.Load(tag);
            state = (uint32_t)tag;
            if (state == version - 2 && first != nullptr)
            {
                if (Steal(dependency, first, tag, 1) > 0)
                    return;
                continue;
            }
            if (state != version - 2 && state != version - 1)
                return;
        }
        if (mainThreadGroup && Thread::CurrentThreadIsMainThread() && ExecuteJobFromMainQueue())
            continue;
        if (!ExecReadyJob())
            spin.Turn();
    }
}

bool JobQueue::Exec(JobInfo* job, uint64_t newTag, uint32_t subtract)
{
    // Read before the job runs: once the last job finishes the group may be reused.
    JobGroup* group = job->m_Group;
    JobFunc completion = group->m_CompletionFunc;
    void* completionUserData = group->m_CompletionUserData;
    if (HasRealDependency(group))
        WaitForDependency(group->m_Dependency, group->m_DependencyVersion);

    const uint32_t index = (uint32_t)reinterpret_cast<uintptr_t>(job->GetData(2));
    if (index & kIndexedJob)
        reinterpret_cast<JobForEachFunc>(job->GetData(0))(job->GetData(1), index & ~kIndexedJob);
    else
        reinterpret_cast<JobFunc>(job->GetData(0))(job->GetData(1));

    const uint32_t remaining = group->m_ActiveJobs.fetch_sub(subtract) - subtract;
    bool completed = false;
    if ((remaining & kJobCountMask) == 0)
    {
        if (completion != nullptr)
            completion(completionUserData);
        if (AtomicNode* parked = group->m_List.Touch(newTag))
        {
            unsigned count;
            AtomicNode* last = LastOfChain(parked, count);
            m_Stack.PushAll(parked, last);
            Wake(count);
        }
        if (remaining == 0)
            g_GroupPool->Push(group->m_Node);
        completed = true;
    }
    g_JobPool->Push(job);
    return completed;
}

bool JobQueue::ExecReadyJob()
{
    JobInfo* job = static_cast<JobInfo*>(m_Stack.Pop());
    if (job == nullptr)
        return false;
    Exec(job, job->m_Group->m_List.TagHint() + 1, 1);
    return true;
}

bool JobQueue::ExecuteJobFromQueue()
{
    if (m_Queue.IsEmpty())
        return false;  // spares idle workers two locked operations per turn
    m_ActiveDequeuers.fetch_add(1);
    bool result = false;
    if (AtomicNode* node = m_Queue.Dequeue())
    {
        JobGroup* group = static_cast<JobGroup*>(node->GetData(0));
        group->m_Node = node;
        uint64_t tag;
        AtomicNode* first = group->m_List.Load(tag);
        if (first != nullptr && (tag & 1) == 0)
            Steal(group, first, tag, kQueuedMark | 1);
        else
            RemoveQueuedMark(group);  // claimed meanwhile by a waiter or a dependent
        result = true;
    }
    m_ActiveDequeuers.fetch_sub(1);
    return result;
}

bool JobQueue::ExecuteJobFromMainQueue()
{
    AtomicNode* node = m_MainQueue.Dequeue();
    if (node == nullptr)
        return false;
    JobGroup* group = static_cast<JobGroup*>(node->GetData(0));
    group->m_Node = node;
    uint64_t tag;
    JobInfo* job = static_cast<JobInfo*>(group->m_List.Load(tag));
    if (job == nullptr)
    {
        RemoveQueuedMark(group);
        return true;
    }
    group->m_List.Reset(nullptr, tag);
    Exec(job, tag + 2, kQueuedMark | 1);
    return true;
}

void JobQueue::Cleanup()
{
    AtomicNode* node = m_Queue.Dequeue();
    if (node == nullptr)
        return;
    JobGroup* group = static_cast<JobGroup*>(node->GetData(0));
    group->m_Node = node;
    uint64_t tag;
    AtomicNode* first = group->m_List.Load(tag);
    // An odd tag means claimed: the list then holds parked dependents, which
    // must stay until the group completes.
    if (first != nullptr && (tag & 1) == 0 && group->m_List.Clear(first, tag) != nullptr)
        m_Stack.PushAll(first, group->m_LastJob);
    RemoveQueuedMark(group);
}

bool JobQueue::ExecuteOneJob()
{
    return ExecReadyJob() || ExecuteJobFromQueue();
}

void JobQueue::WaitForJobGroup(JobGroupID id, bool runMainThreadJobs)
{
    JobGroup* group = id.group;
    const uint32_t version = id.version;
    WaitSpin spin;
    while (group != nullptr)
    {
        // The tag hint tells running from complete without a locked
        // operation; completion is confirmed with an exact read, and only an
        // unclaimed group needs the exact pair, for the claim.
        uint64_t tag = group->m_List.TagHint();
        uint32_t state = (uint32_t)tag;
        if (state != version - 2 && state != version - 1)
        {
            state = (uint32_t)group->m_List.Tag();
            if (state != version - 2 && state != version - 1)
                break;
        }
        const bool mainThreadGroup = group->m_Priority.load(std::memory_order_relaxed) == kJobQueuePriorityMainThread;
        if (!mainThreadGroup && state == version - 2)
        {
            AtomicNode* first = group->m_List.Load(tag);
            state = (uint32_t)tag;
            if (state == version - 2 && first != nullptr)
            {
                if (Steal(group, first, tag, 1) > 0)
                    break;
                continue;
            }
            if (state != version - 2 && state != version - 1)
                break;
        }
        const bool onMainThread = Thread::CurrentThreadIsMainThread();
        if (onMainThread && (mainThreadGroup || runMainThreadJobs))
            ExecuteJobFromMainQueue();
        if (mainThreadGroup && onMainThread)
            continue;
        if (!ExecReadyJob())
            spin.Turn();
    }
    if (m_ThreadCount == 0)
        Cleanup();
}

void JobQueue::SetThreadPriority(ThreadPriority priority)
{
    for (unsigned i = 0; i < m_ThreadCount; ++i)
        m_Threads[i].SetPriority(priority);
}

void* JobQueue::WorkLoop(void* userData)
{
    static_cast<JobQueue*>(userData)->ProcessJobs();
    return nullptr;
}

void JobQueue::ProcessJobs()
{
    while (m_ShutdownMode.load() != kShutdownImmediate)
    {
        if (ExecReadyJob() || ExecuteJobFromQueue() || SpinForWork())
            continue;
        int idle = 0;
        if (m_ActiveDequeuers.compare_exchange_strong(idle, 0))
        {
            if (m_ShutdownMode.load() == kShutdownWhenIdle)
                break;
            // Registered before the last look: work or a shutdown that comes
            // after it ends the sleep.
            const EventCount::Ticket ticket = m_WorkAvailable.PrepareWait();
            if (m_Stack.IsEmpty() && m_Queue.IsEmpty() && m_ShutdownMode.load() == kShutdownNone)
            {
                m_WorkAvailable.Wait(ticket);
                m_WorkerWakes.fetch_add(1, std::memory_order_relaxed);
            }
            m_WorkAvailable.EndWait();
        }
        else
        {
            // Another thread is claiming a group and may be about to push jobs.
            AtomicList::Relax();
        }
    }
}

bool JobQueue::SpinForWork()
{
    // Work often comes right after a worker runs dry; a sleep and a wake-up
    // would cost a system call on each side. These are plain reads.
    if (!m_SpinPays)
        return false;
    // Schedulers wake no worker for work a spinning one will take (Wake).
    // The count drops before the caller's last look at the queues, so either
    // that look sees work added meanwhile or its scheduler saw no spinner.
    m_SpinningWorkers.fetch_add(1);
    const auto end = std::chrono::steady_clock::now() + kIdleSpinTime;
    for (int round = 1;; ++round)
    {
        if (!m_Stack.IsEmpty() || !m_Queue.IsEmpty() || m_ShutdownMode.load(std::memory_order_relaxed) == kShutdownImmediate)
        {
            // The last spinner takes work: another worker takes its place,
            // for the work that may follow and that no scheduler woke for.
            if (m_SpinningWorkers.fetch_sub(1) == 1)
                m_WorkAvailable.NotifyOne();
            return true;
        }
        if (round % kIdleSpinRoundsPerClockRead == 0 && std::chrono::steady_clock::now() >= end)
        {
            m_SpinningWorkers.fetch_sub(1);
            return false;
        }
        AtomicList::Relax();
    }
}

void CreateJobQueue(const char* queueName, const char* threadName)
{
    if (g_JobQueue != nullptr)
    {
        ErrorString("CreateJobQueue: the job queue already exists");
        return;
    }
    if (!JobQueue::CreatePools())
    {
        ErrorString("CreateJobQueue: could not create the job pools");
        return;
    }
    int cores = systeminfo::GetPhysicalProcessorCount() - 1;
    unsigned workers = cores < 0 ? 0 : (unsigned)cores;
    if (workers > kMaxWorkerThreads)
        workers = kMaxWorkerThreads;
    g_JobQueue = ZUVEV_NEW(JobQueue, kMemThread)(workers, -1, queueName, threadName);
}

void DestroyJobQueue()
{
    ZUVEV_DELETE(g_JobQueue, kMemThread);
    JobQueue::DestroyPools();
}

void CreateJobSystem()
{
    CreateJobQueue("Zuvev Job System", "Worker Thread");
}

void DestroyJobSystem()
{
    DestroyJobQueue();
}

bool JobQueueCreated()
{
    return g_JobQueue != nullptr;
}

JobQueue* GetJobQueue()
{
    return g_JobQueue;
}

unsigned GetJobQueueThreadCount()
{
    return g_JobQueue != nullptr ? g_JobQueue->GetThreadCount() : 0;
}

bool ExecuteOneJobQueueJob()
{
    return g_JobQueue != nullptr && g_JobQueue->ExecuteOneJob();
}
