#pragma once
// A second job queue for low-priority work on its own "BackgroundWorker"
// threads (one per logical processor), plus continuations that background
// work leaves for the main thread. Shares the job system's pools: shut it down
// before the job system is destroyed.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Threads/Mutex.h"

class BackgroundJobQueue
{
public:
    struct Job
    {
        JobFunc m_Func;
        void* m_UserData;
    };

    BackgroundJobQueue();
    ~BackgroundJobQueue() { Shutdown(); }
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    // Starts the workers at low priority; false when already initialized or
    // the queue could not be made. Main thread.
    bool Initialize();
    // Stops the workers at once (queued work is abandoned). Main thread.
    void Shutdown();
    bool IsInitialized() const { return m_Initialized; }

    // Background work, any thread; the null ID when not initialized.
    JobGroupID ScheduleJob(JobFunc function, void* userData, JobGroupID dependency = JobGroupID());
    void WaitForJob(JobGroupID id);
    // A continuation for the main thread, any thread.
    void ScheduleMainThreadJob(JobFunc function, void* userData);
    // Runs the continuations added before the call, in order; those they add
    // wait for the next call. Nothing before Initialize or after Shutdown.
    // Main thread, once per frame.
    void ExecuteMainThreadJobs();

    JobQueue* GetQueue() const { return m_Queue; }

private:
    JobQueue* m_Queue;
    dynamic_array<Job> m_MainThreadJobs;
    Mutex m_Mutex;
    bool m_Initialized;
};

// The singleton, created and initialized on first use; released by the
// runtime clean-up. Main thread.
BackgroundJobQueue* GetBackgroundJobQueue();
