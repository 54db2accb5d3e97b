#include "Platform/Razeradov/Testing/PlainThreadGroup.h"

namespace Razeradov
{
PlainThreadGroup* PlainThreadGroup::Create(int threadCount)
{
    return Geo::GeoNew<PlainThreadGroup>(threadCount < 1 ? 1 : threadCount);
}

PlainThreadGroup::PlainThreadGroup(int threadCount) : m_ThreadCount(threadCount)
{
    m_HoldReleased.Create();
}

PlainThreadGroup::~PlainThreadGroup()
{
    Shutdown();
    m_HoldReleased.Destroy();
}

void PlainThreadGroup::Release()
{
    Geo::GeoDelete(this);
}

void PlainThreadGroup::Init()
{
    Shutdown();
    m_Workers = static_cast<Worker*>(Geo::AlignedMalloc(sizeof(Worker) * m_ThreadCount, 16));
    for (int i = 0; i < m_ThreadCount; ++i)
    {
        Worker* worker = new (&m_Workers[i]) Worker();
        worker->start.Create();
        worker->done.Create();
        worker->thread = std::thread([this, worker] { WorkerLoop(*worker); });
    }
    m_Started = true;
}

void PlainThreadGroup::Shutdown()
{
    if (m_Workers == nullptr)
        return;
    for (int i = 0; i < m_ThreadCount; ++i)
    {
        m_Workers[i].quit = true;
        m_Workers[i].start.Signal();
        m_Workers[i].thread.join();
        m_Workers[i].start.Destroy();
        m_Workers[i].done.Destroy();
        m_Workers[i].~Worker();
    }
    Geo::AlignedFree(m_Workers);
    m_Workers = nullptr;
    m_Started = false;
}

void PlainThreadGroup::WorkerLoop(Worker& worker)
{
    for (;;)
    {
        worker.start.WaitForSignal();
        if (worker.quit)
            return;
        if (worker.task)
            (*worker.task)();
        worker.task = nullptr;
        worker.done.Signal();
    }
}

void PlainThreadGroup::Hold()
{
    m_Held.store(1);
}

void PlainThreadGroup::Unhold()
{
    if (m_Held.exchange(0) == 2)
        m_HoldReleased.Signal();
}

void PlainThreadGroup::Run(TaskProcessor* processors, const wchar_t*)
{
    // 1 → 2 says a run waits; Unhold then signals it.
    uint32_t held = 1;
    if (m_Held.compare_exchange_strong(held, 2))
        m_HoldReleased.WaitForSignal();
    m_Runs.fetch_add(1);
    if (m_Workers == nullptr)
        return;
    for (int i = 0; i < m_ThreadCount; ++i)
    {
        m_Workers[i].task = &processors[i];
        m_Workers[i].start.Signal();
    }
    for (int i = 0; i < m_ThreadCount; ++i)
        m_Workers[i].done.WaitForSignal();
}
} // namespace Razeradov
