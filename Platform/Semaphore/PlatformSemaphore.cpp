#include "Platform/Semaphore/PlatformSemaphore.h"

#include <cerrno>

void PlatformSemaphore::Create()
{
    m_HasHandle = sem_init(&m_Semaphore, 0, 0) == 0;
}

void PlatformSemaphore::Destroy()
{
    if (!m_HasHandle)
        return;
    sem_destroy(&m_Semaphore);
    m_HasHandle = false;
}

void PlatformSemaphore::WaitForSignal()
{
    if (!m_HasHandle)
        return;
    // A signal handler interrupting the wait must not count as a signal.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

void PlatformSemaphore::Signal()
{
    if (m_HasHandle)
        sem_post(&m_Semaphore);
}

void PlatformSemaphore::Reset()
{
    Destroy();
    Create();
}
