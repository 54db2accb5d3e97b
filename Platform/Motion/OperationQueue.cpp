#include "Platform/Motion/OperationQueue.h"

namespace motion
{
    OperationQueue::~OperationQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
            m_Operations.clear();
        }
        m_WorkAdded.notify_one();
        if (m_Worker.joinable())
            m_Worker.join();
    }

    void OperationQueue::AddOperation(std::function<void()> operation)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Stopping)
                return;
            m_Operations.push_back(std::move(operation));
            if (!m_Worker.joinable())
                m_Worker = std::thread(&OperationQueue::Work, this);
        }
        m_WorkAdded.notify_one();
    }

    void OperationQueue::WaitUntilAllOperationsAreFinished()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
    }

    std::thread::id OperationQueue::WorkerThreadId() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Worker.get_id();
    }

    void OperationQueue::Work()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_WorkAdded.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
            if (m_Stopping)
                break;
            std::function<void()> operation = std::move(m_Operations.front());
            m_Operations.pop_front();
            m_Running = true;
            lock.unlock();
            operation();
            lock.lock();
            m_Running = false;
            if (m_Operations.empty())
                m_Idle.notify_all();
        }
        m_Running = false;
        m_Idle.notify_all();
    }
}
