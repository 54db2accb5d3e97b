#include "Runtime/Threads/CappedSemaphore.h"

#include <climits>

void CappedSemaphore::Signal()
{
    // A read-modify-write of the count itself is the full barrier that makes
    // the caller's writes visible before the signal.
    int32_t count = m_Count.fetch_add(0);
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
    {
        m_Semaphore.WaitForSignal();
        m_Count.fetch_add(0);  // full barrier after waking, on the count itself
    }
}
