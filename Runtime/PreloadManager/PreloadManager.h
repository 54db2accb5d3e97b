#pragma once
// Background loads: one loading thread ("ZuvevPreload") performs queued
// operations in priority order, and the main thread integrates their results
// in queue order within a per-frame budget (4 ms at the default priority), or
// without a limit when a load must finish at once (a synchronous load,
// shutdown).
//
// Threads: AddToQueue, UpdatePreloading, WaitForAllAsyncOperationsToComplete
// and Stop on the main thread. m_QueueMutex guards both queues and is held
// only for queue edits and the per-frame must-complete poll, never while an
// operation performs or integrates.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include <atomic>

#include "Runtime/Threads/EventCount.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

// Base of everything the preload manager runs: Perform on the loading thread,
// then IntegrateTimeSliced on the main thread every frame while it is first in
// the integration queue (also while Perform still runs), then
// IntegrateMainThread once.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return GetStatus() == kDone; }
    float GetProgress() override { return m_Progress; }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // The loading work (loading thread).
    virtual void Perform() = 0;
    // False while integration must go on in a later step; budgetMs is the
    // time left for it (main thread).
    virtual bool IntegrateTimeSliced(int budgetMs) { return true; }
    // Runs once, after the activation gate (main thread).
    virtual void IntegrateMainThread() {}
    // True makes the next frame wait for every operation.
    virtual bool MustCompleteNextFrame() { return false; }
    // False makes the loading thread wait after Perform until the main thread
    // has integrated this operation.
    virtual bool GetAllowParallelExecution() const { return true; }

protected:
    int m_Priority = 0;
    float m_Progress = 0.0F;
};

class PreloadManager
{
public:
    // Flags of UpdatePreloadingSingleStep.
    enum
    {
        kStopping = 1 << 0,        // do not launch the thread; integrate whatever the activation setting says
        kWaitingForAll = 1 << 1,   // integrate whatever the activation setting says
    };
    enum { kLoadingThreadStackSize = 0x20000 };  // 128 KiB; sanitizer builds use more

    PreloadManager();
    // Stops first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference and queues the operation for the loading thread.
    void AddToQueue(PreloadManagerOperation* operation);
    // The per-frame step: integrates within the budget of the loading thread's
    // priority, or waits for everything when an operation must complete next frame.
    void UpdatePreloading();
    // Blocks until both queues are empty, the loading thread at high priority
    // meanwhile. Between steps that integrate nothing it waits for the loading
    // thread's next step, at most 10 ms in SceneLoadingLoop and 1 ms more.
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    // Ends the loading thread after finishing what it started (integrated
    // whatever the activation setting); operations never started are released
    // without running and without their callbacks. Between steps it waits at
    // most 10 ms for the loading thread's next step.
    void Stop();

    // Starts the thread when it is not running, work is queued and dontLaunch is false.
    void LaunchLoadingThreadIfNeeded(bool dontLaunch);
    // One integration step; true when an operation was completed.
    bool UpdatePreloadingSingleStep(int flags, int budgetMs);
    // The front of the integration queue, or null.
    PreloadManagerOperation* PeekIntegrateQueue();

    // The integration budget per frame for a loading-thread priority.
    static int GetBudgetMilliseconds(int threadPriority);
    Thread& GetThread() { return m_Thread; }
    bool IsLoadingThreadRunning() const { return m_Thread.IsRunning(); }

private:
    static void* Run(void* self);
    void Run();
    void PrepareProcessingPreloadOperation(PreloadManagerOperation*& out);
    void ProcessSingleOperation();
    // One step of WaitForAllAsyncOperationsToComplete or Stop; false when the
    // caller waits for the loading thread before the next step.
    bool StepOfBlockingWait(int flags, bool& steppedAgain);

    Thread m_Thread;
    Semaphore m_QueueSemaphore;
    Semaphore m_IntegrationSemaphore;
    // Notified by the loading thread when it takes an operation for
    // integration, finishes performing one, or exits: the main thread's waits
    // for the loading thread end on it.
    EventCount m_LoadingProgress;
    std::atomic<bool> m_ThreadExited{ false };  // set by the loading thread as it exits
    Mutex m_QueueMutex;
    dynamic_array<PreloadManagerOperation*> m_LoadingQueue{ kMemSerialization };
    dynamic_array<PreloadManagerOperation*> m_IntegrationQueue{ kMemSerialization };
    ScriptingDomain* m_ScriptingDomain = nullptr;
};

// The global instance, created on first call.
PreloadManager& GetPreloadManager();
// Stops the instance when it exists (the player quits).
void StopPreloadManager();
// Destroys the instance, which stops it first.
void ReleasePreloadManager();
