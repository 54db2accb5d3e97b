#include "External/Box2D/Common/b2Timer.h"

#include <sys/time.h>

b2Timer::b2Timer(bool running) : m_running(running)
{
    Reset();
}

void b2Timer::Reset()
{
    if (!m_running)
        return;
    timeval t;
    gettimeofday(&t, nullptr);
    m_start_sec = t.tv_sec;
    m_start_usec = t.tv_usec;
}

float b2Timer::GetMilliseconds() const
{
    if (!m_running)
        return 0.0f;
    timeval t;
    gettimeofday(&t, nullptr);
    return 1000.0f * (float)((long)t.tv_sec - (long)m_start_sec) + 0.001f * (float)((long)t.tv_usec - (long)m_start_usec);
}
