#include "Runtime/File/AsyncReadManager.h"

#include <chrono>
#include <thread>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/EventCount.h"

namespace
{
    const size_t kInitialQueueCapacity = 16;
    // Polling, then yielding, for a few reads' worth of time before blocking.
    const int kWaitSpins = 2000;
    const int kWaitSpinsBeforeYield = 100;
    // After a pass the read thread polls the queue for this long before it
    // sleeps (with a processor pause, or yielding on one processor): a
    // request that follows at once (the next block of a reader) skips the
    // thread's wake-up. Longer polls only burn a core.
    const std::chrono::nanoseconds kIdlePollTime = std::chrono::microseconds(5);
    const int kIdlePollsPerClockRead = 16;
    const std::chrono::nanoseconds kIdleYieldTime = std::chrono::microseconds(50);
    AsyncReadManagerThreaded* s_Manager = nullptr;  // guarded by QueueMutex
    // Pausing polls pay only while the other side runs at the same time: on
    // one processor they just keep the core from the thread waited for. There
    // the read thread yields instead for a while after a pass (handing the
    // core to the requester, whose next request then needs no wake-up: a
    // third of the time of 7 KiB block hand-overs), and waiters only yield.
    // Set when a manager starts.
    std::atomic<bool> s_PollingPays{ true };
    std::atomic<uint64_t> s_Wakes{ 0 };

    // Where the read thread sleeps; notified by every request.
    EventCount& WorkEvents()
    {
        static EventCount events;
        return events;
    }
}

Mutex& AsyncReadManagerThreaded::QueueMutex()
{
    static Mutex mutex;
    return mutex;
}

AsyncReadManagerThreaded::AsyncReadManagerThreaded()
    : m_Pending(kMemFile)
{
    m_Pending.reserve(kInitialQueueCapacity);
    s_PollingPays.store(systeminfo::GetProcessorCount() > 1, std::memory_order_relaxed);
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&ThreadEntry, this, 0, -1);
}

AsyncReadManagerThreaded::~AsyncReadManagerThreaded()
{
    m_Thread.SignalQuit();
    WakeReadThread();
    m_Thread.WaitForExit();
    m_Cache.ForceCloseAll();

    // The thread serves only what was queued before its last pass; nothing
    // else ever would, so those commands fail and their waiters wake.
    Mutex::AutoLock lock(QueueMutex());
    for (size_t i = 0; i < m_Pending.size(); ++i)
        SetStatusInternal(m_Pending[i], AsyncReadCommand::kFailed);
    m_Pending.clear();
}

void* AsyncReadManagerThreaded::ThreadEntry(void* userData)
{
    static_cast<AsyncReadManagerThreaded*>(userData)->Run();
    return nullptr;
}

void AsyncReadManagerThreaded::RequestLocked(AsyncReadCommand* command)
{
    command->status = AsyncReadCommand::kInProgress;
    m_Pending.push_back(command);
    m_HasPending.store(true, std::memory_order_release);
}

void AsyncReadManagerThreaded::WakeReadThread()
{
    WorkEvents().NotifyAll();
}

uint64_t AsyncReadManagerThreaded::GetWakeCount()
{
    return s_Wakes.load(std::memory_order_relaxed);
}

bool AsyncReadManagerThreaded::IsReadThreadIdle()
{
    return WorkEvents().GetWaiterCount() > 0;
}

void AsyncReadManagerThreaded::WaitDone(AsyncReadCommand* command)
{
    // A read usually completes within microseconds: poll briefly before
    // blocking, so neither side pays a sleep and a wake-up per command.
    const int firstSpin = s_PollingPays.load(std::memory_order_relaxed) ? 0 : kWaitSpinsBeforeYield;
    for (int spin = firstSpin; spin < kWaitSpins; ++spin)
    {
        if (command->status != AsyncReadCommand::kInProgress)
            return;
        if (spin >= kWaitSpinsBeforeYield)
            std::this_thread::yield();
    }
    Mutex& mutex = QueueMutex();
    mutex.Lock();
    if (command->status != AsyncReadCommand::kInProgress)
    {
        mutex.Unlock();
        return;
    }
    command->waiting = true;
    mutex.Unlock();
    // The signaller clears the waiting flag under the mutex.
    command->completion.WaitForSignal();
}

void AsyncReadManagerThreaded::SetStatusInternal(AsyncReadCommand* command, AsyncReadCommand::Status status)
{
    // The status is the last field touched: a caller that sees it change
    // without the lock may destroy the command at once. Only a blocked waiter,
    // which cannot return before the signal, keeps it alive past that point.
    // The signal comes after the lock is released, so the woken waiter does
    // not have to wait for it.
    bool wake;
    {
        Mutex::AutoLock lock(QueueMutex());
        wake = command->waiting;
        command->waiting = false;
        command->status = status;
    }
    if (wake)
        command->completion.Signal();
}

void AsyncReadManagerThreaded::Serve(AsyncReadCommand* command)
{
    switch (command->requestKind)
    {
        case AsyncReadCommand::kCloseAllFiles:
            m_Cache.ForceCloseAll();
            SetStatusInternal(command, AsyncReadCommand::kCompleted);
            return;
        case AsyncReadCommand::kCloseFile:
            m_Cache.ForceClose(command->fileName.c_str());
            SetStatusInternal(command, AsyncReadCommand::kCompleted);
            return;
        case AsyncReadCommand::kRead:
        {
            File* file = m_Cache.OpenCached(command->fileName.c_str());
            if (file == nullptr)
            {
                SetStatusInternal(command, AsyncReadCommand::kFailed);
                return;
            }
            const uint64_t bytesRead = file->Read(command->offset, command->buffer, command->size);
            SetStatusInternal(command, bytesRead == command->size ? AsyncReadCommand::kCompleted : AsyncReadCommand::kFailed);
            return;
        }
        default:
            SetStatusInternal(command, AsyncReadCommand::kFailed);
            return;
    }
}

void AsyncReadManagerThreaded::Run()
{
    dynamic_array<AsyncReadCommand*> local(kMemFile);
    local.reserve(kInitialQueueCapacity);
    bool polling = false;  // within kIdlePollTime of the last pass
    std::chrono::steady_clock::time_point pollEnd;
    int polls = 0;
    while (!m_Thread.IsQuitSignaled())
    {
        if (polling && !m_HasPending.load(std::memory_order_acquire))
        {
            if (++polls % kIdlePollsPerClockRead != 0 || std::chrono::steady_clock::now() < pollEnd)
            {
                if (s_PollingPays.load(std::memory_order_relaxed))
                    __builtin_ia32_pause();
                else
                    std::this_thread::yield();
                continue;
            }
            polling = false;
        }
        {
            Mutex::AutoLock lock(QueueMutex());
            local.swap(m_Pending);
            m_HasPending.store(false, std::memory_order_relaxed);
        }
        if (local.empty())
        {
            // Registered before the last look at the queue and the quit flag:
            // a request or quit after that look ends the sleep.
            EventCount& events = WorkEvents();
            const EventCount::Ticket ticket = events.PrepareWait();
            if (!m_HasPending.load(std::memory_order_acquire) && !m_Thread.IsQuitSignaled())
                events.Wait(ticket);
            events.EndWait();
            s_Wakes.fetch_add(1, std::memory_order_relaxed);
            polling = false;
            continue;
        }
        for (size_t i = 0; i < local.size(); ++i)
            Serve(local[i]);
        local.clear();
        polling = true;
        polls = 0;
        pollEnd = std::chrono::steady_clock::now() + (s_PollingPays.load(std::memory_order_relaxed) ? kIdlePollTime : kIdleYieldTime);
    }
}

void InitializeAsyncReadManager()
{
    Mutex::AutoLock lock(AsyncReadManagerThreaded::QueueMutex());
    if (s_Manager == nullptr)
        s_Manager = ZUVEV_NEW(AsyncReadManagerThreaded, kMemFile)();
}

void CleanupAsyncReadManager()
{
    AsyncReadManagerThreaded* manager;
    {
        Mutex::AutoLock lock(AsyncReadManagerThreaded::QueueMutex());
        manager = s_Manager;
        s_Manager = nullptr;
    }
    // Destroyed outside the lock: the read thread takes it to finish its pass.
    if (manager != nullptr)
        ZUVEV_DELETE(manager, kMemFile);
}

void AsyncReadRequest(AsyncReadCommand* command)
{
    {
        Mutex::AutoLock lock(AsyncReadManagerThreaded::QueueMutex());
        if (s_Manager == nullptr)
        {
            command->status = AsyncReadCommand::kFailed;
            return;
        }
        s_Manager->RequestLocked(command);
    }
    AsyncReadManagerThreaded::WakeReadThread();
}

void AsyncReadWaitDone(AsyncReadCommand* command)
{
    AsyncReadManagerThreaded::WaitDone(command);
}

void AsyncReadForceCloseFile(const char* path)
{
    AsyncReadCommand command;
    command.fileName = path != nullptr ? path : "";
    command.requestKind = AsyncReadCommand::kCloseFile;
    AsyncReadRequest(&command);
    AsyncReadWaitDone(&command);
}
