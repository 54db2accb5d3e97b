#include "Runtime/Threads/CappedSemaphore.h"

#include <climits>

void CappedSemaphore::Signal()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t count = m_Count.load();
    do
    {
        if (count == m_MaxCount)
            return;
    }
    while (!m_Count.compare_exchange_weak(count, count + 1));
    if (count < 0)
        m_Semaphore.Signal();
}

void CappedSemaphore::WaitForSignal()
{
    int32_t count = m_Count.load();
    bool sleep = false;
    for (;;)
    {
        // One more waiter would not fit in the count: give up waiting.
        if (count == INT32_MIN + 1)
            break;
        if (m_Count.compare_exchange_weak(count, count - 1))
        {
            sleep = count <= 0;
            break;
        }
    }
    if (sleep)
        m_Semaphore.WaitForSignal();
    std::atomic_thread_fence(std::memory_order_seq_cst);
}
