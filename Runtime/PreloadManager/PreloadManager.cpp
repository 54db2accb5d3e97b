#include "Runtime/PreloadManager/PreloadManager.h"

#include <climits>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/PreloadManager/SceneLoadingServices.h"

namespace
{
    PreloadManager* s_PreloadManager = nullptr;

    // Sanitizers keep large frames and shadow state on the stack: 128 KiB is
    // not enough for a scene read in those builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const unsigned kStackSize = 0x100000;
#else
    const unsigned kStackSize = PreloadManager::kLoadingThreadStackSize;
#endif

    const size_t kLoadingThreadTempAllocatorSize = 0x40000;
    // The main thread's own wait between the steps of a wait for all operations.
    const uint64_t kWaitForAllPollNs = 1000000;  // 1 ms
    const uint64_t kStopPollNs = 10000000;       // 10 ms
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("ZuvevPreload");
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

int PreloadManager::GetBudgetMilliseconds(int threadPriority)
{
    switch (threadPriority)
    {
        case kLowPriority: return 2;
        case kBelowNormalPriority: return 4;
        case kNormalPriority: return 10;
        case kHighPriority: return 50;
        default: return 4;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_LoadingQueue.push_back(operation);
    m_QueueSemaphore.Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_LoadingQueue.empty() || !m_IntegrationQueue.empty();
}

PreloadManagerOperation* PreloadManager::PeekIntegrateQueue()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_IntegrationQueue.empty() ? nullptr : m_IntegrationQueue.front();
}

void* PreloadManager::Run(void* self)
{
    static_cast<PreloadManager*>(self)->Run();
    return nullptr;
}

void PreloadManager::Run()
{
    GetMemoryManager().SetTempAllocatorSize(kLoadingThreadTempAllocatorSize);
    scripting_thread_attach(m_ScriptingDomain);
    m_ScriptingDomain = nullptr;

    for (;;)
    {
        m_QueueSemaphore.WaitForSignal();
        GlobalCallbacks::Get().loadingThreadPass.Invoke();
        if (m_Thread.IsQuitSignaled())
        {
            scripting_thread_detach(scripting_thread_current());
            m_ThreadExited.store(true);
            m_LoadingProgress.NotifyAll();
            return;
        }
        ProcessSingleOperation();
        GetMemoryManager().ThreadTempAllocFrameMaintenance();
    }
}

void PreloadManager::PrepareProcessingPreloadOperation(PreloadManagerOperation*& out)
{
    out = nullptr;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_LoadingQueue.empty())
            return;
        size_t best = 0;
        for (size_t i = 1; i < m_LoadingQueue.size(); ++i)
            if (m_LoadingQueue[i]->GetPriority() > m_LoadingQueue[best]->GetPriority())
                best = i;
        out = m_LoadingQueue[best];
        m_LoadingQueue.erase(m_LoadingQueue.begin() + best);
        m_IntegrationQueue.push_back(out);
    }
    // Its time-sliced integration may start now; outside the mutex, which the
    // woken main thread takes at once.
    m_LoadingProgress.NotifyAll();
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation;
    PrepareProcessingPreloadOperation(operation);
    if (operation == nullptr)
        return;
    operation->Perform();
    // Asked before the status is published: from then on the main thread may
    // integrate and release the operation. The status is a release store, so
    // this read and everything Perform wrote happen before the main thread's
    // acquiring read sees kPerformed.
    const bool parallel = operation->GetAllowParallelExecution();
    operation->SetStatus(AsyncOperation::kPerformed);
    m_LoadingProgress.NotifyAll();
    if (!parallel)
        m_IntegrationSemaphore.WaitForSignal();
}

void PreloadManager::LaunchLoadingThreadIfNeeded(bool dontLaunch)
{
    if (dontLaunch || m_Thread.IsRunning())
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_LoadingQueue.empty())
            return;
    }
    // A thread that ended (Stop) is joined before it runs again.
    m_Thread.WaitForExit();
    m_ThreadExited.store(false);
    m_ScriptingDomain = scripting_domain_get();
    m_Thread.Run(&PreloadManager::Run, this, kStackSize, 1);
}

bool PreloadManager::UpdatePreloadingSingleStep(int flags, int budgetMs)
{
    LaunchLoadingThreadIfNeeded((flags & kStopping) != 0);
    GetAsyncUploadManager().TimeSlicedUpdate();
    if (ISubstanceSystem* substance = GetSubstanceSystemPtr())
        if (substance->IsProcessing())
            substance->Update((flags & kStopping) != 0);

    PreloadManagerOperation* operation = PeekIntegrateQueue();
    if (operation == nullptr)
        return false;
    const int status = operation->GetStatus();
    if (!operation->IntegrateTimeSliced(budgetMs))
        return false;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (status != AsyncOperation::kPerformed || !((flags & (kStopping | kWaitingForAll)) != 0 || allowActivation))
        return false;

    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_IntegrationQueue.erase(m_IntegrationQueue.begin());
    }
    const bool parallel = operation->GetAllowParallelExecution();
    operation->IntegrateMainThread();
    if (!parallel)
        m_IntegrationSemaphore.Signal();
    // A release store: whoever reads kDone (acquiring) sees the integration.
    operation->SetStatus(AsyncOperation::kDone);
    operation->InvokeCoroutine();
    operation->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_LoadingQueue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_IntegrationQueue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    if (mustComplete)
    {
        WaitForAllAsyncOperationsToComplete();
        return;
    }

    const int budget = GetBudgetMilliseconds(m_Thread.GetPriority());
    const uint64_t start = GetMonotonicTicks();
    int remaining = budget;
    while (UpdatePreloadingSingleStep(0, remaining))
    {
        const int elapsedMs = (int)(TimeToNanoseconds(GetMonotonicTicks() - start) / 1000000);
        remaining = budget - elapsedMs;
        if (remaining <= 0)
            break;
    }
}

bool PreloadManager::StepOfBlockingWait(int flags, bool& steppedAgain)
{
    if (UpdatePreloadingSingleStep(flags, INT_MAX))
    {
        steppedAgain = false;  // the next operation may be ready already
        return true;
    }
    // A performed operation left in front wants another step of the main
    // thread's own (a scene load holds its activation back one step); a
    // second refusal in a row waits, as the front may wait for the loading
    // thread (the integration lock).
    PreloadManagerOperation* front = PeekIntegrateQueue();
    if (!steppedAgain && front != nullptr && front->GetStatus() == AsyncOperation::kPerformed)
    {
        steppedAgain = true;
        return true;
    }
    steppedAgain = false;
    return false;
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    const ThreadPriority previous = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighPriority);
    bool stepped = false;
    while (IsLoadingOrQueued())
    {
        // Taken before the step: whatever the loading thread does from here on
        // ends the waits below at once.
        const EventCount::Ticket seen = m_LoadingProgress.PrepareWait();
        if (!StepOfBlockingWait(kWaitingForAll, stepped))
        {
            SceneLoadingLoop(m_LoadingProgress, seen);
            m_LoadingProgress.WaitFor(seen, kWaitForAllPollNs);
        }
        m_LoadingProgress.EndWait();
    }
    m_Thread.SetPriority(previous);
}

void PreloadManager::Stop()
{
    // The loading thread reads the quit flag after its wait returns: the
    // semaphore's signal orders the flag's store before that read.
    m_Thread.SignalQuit();
    m_QueueSemaphore.Signal();

    bool stepped = false;
    for (;;)
    {
        const EventCount::Ticket seen = m_LoadingProgress.PrepareWait();
        const bool threadLives = m_Thread.IsRunning() && !m_ThreadExited.load();
        if (!threadLives && PeekIntegrateQueue() == nullptr)
        {
            m_LoadingProgress.EndWait();
            break;
        }
        if (!StepOfBlockingWait(kStopping, stepped))
            m_LoadingProgress.WaitFor(seen, kStopPollNs);
        m_LoadingProgress.EndWait();
    }
    m_Thread.WaitForExit();
    m_QueueSemaphore.Reset();

    Mutex::AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_LoadingQueue)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
    m_LoadingQueue.clear();
    m_LoadingQueue.shrink_to_fit();
    m_ScriptingDomain = nullptr;
}
