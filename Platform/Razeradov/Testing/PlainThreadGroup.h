#pragma once
// A thread group of plain worker threads for the layer's tests, tools and
// benchmarks: each worker sleeps on its start semaphore and signals its done
// semaphore. Optionally held: Run then waits for Release of the hold before
// it hands out work (to keep an update running in a test).

#include "Platform/Razeradov/RazeradovUpdateManager.h"
#include "Platform/Semaphore/PlatformSemaphore.h"

#include <atomic>
#include <thread>

namespace Razeradov
{
class PlainThreadGroup : public IThreadGroup
{
public:
    // Allocated through the layer's allocator; Release frees it.
    static PlainThreadGroup* Create(int threadCount);

    void Release() override;
    void Init() override;
    void Shutdown() override;
    int GetNumThreads() const override { return m_ThreadCount; }
    void Run(TaskProcessor* processors, const wchar_t* name) override;

    // While held, Run blocks before it starts the workers.
    void Hold();
    void Unhold();
    // Runs made so far, and whether Init ran without Shutdown.
    int GetRunCount() const { return m_Runs.load(); }
    // A run waits on the hold.
    bool IsRunWaiting() const { return m_Held.load() == 2; }
    bool IsStarted() const { return m_Started; }

    explicit PlainThreadGroup(int threadCount);
    ~PlainThreadGroup() override;

private:
    struct Worker
    {
        std::thread thread;
        PlatformSemaphore start;
        PlatformSemaphore done;
        TaskProcessor* task = nullptr;
        bool quit = false;
    };
    void WorkerLoop(Worker& worker);

    int m_ThreadCount;
    Worker* m_Workers = nullptr;
    bool m_Started = false;
    std::atomic<int> m_Runs{0};
    std::atomic<uint32_t> m_Held{0};
    PlatformSemaphore m_HoldReleased;
};
} // namespace Razeradov
