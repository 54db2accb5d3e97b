#pragma once
// A lock-free queue of job objects that any thread may post and the main
// thread runs, once per frame, in posting order.

#include "Runtime/Jobs/AtomicQueue.h"
#include "Runtime/Jobs/ConcurrentFreeList.h"

// A posted job. Allocate it with ZUVEV_NEW(YourJob, kMemMessageLoop): the loop
// destroys and frees it under that label after Execute.
class MessageLoopJob
{
public:
    virtual ~MessageLoopJob() {}
    virtual void Execute() = 0;
};

class MessageLoop
{
public:
    MessageLoop();
    // Jobs still queued are neither run nor freed.
    ~MessageLoop() {}
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Takes ownership of the job. Any thread. False (job freed, not run) when
    // no node could be had.
    bool Post(MessageLoopJob* job);
    template<typename T, typename... Args>
    bool PostNew(Args&&... args)
    {
        T* job = ZUVEV_NEW(T, kMemMessageLoop)(static_cast<Args&&>(args)...);
        return job != nullptr && Post(job);
    }
    // Runs every queued job, including those posted while running until the
    // queue is seen empty. Main thread.
    void ExecuteQueuedJobs();

private:
    // Declared first so it outlives the queue, whose nodes come from it.
    ConcurrentFreeList<AtomicNode> m_FreeNodes;
    AtomicQueue m_Queue;
};

// Created at runtime start-up, destroyed at clean-up; null outside them.
MessageLoop* GetMessageLoop();
