#pragma once
// Wall-clock stopwatch with microsecond resolution for the step profile. A
// timer made stopped never reads the clock and measures 0: the step makes its
// timers stopped unless the world's profiling is on.

#include "External/Box2D/Common/b2Settings.h"

class b2Timer
{
public:
    explicit b2Timer(bool running = true);
    void Reset();
    // Milliseconds since construction or the last Reset; 0 for a stopped timer.
    float GetMilliseconds() const;

private:
    bool m_running;
    unsigned long m_start_sec = 0;
    unsigned long m_start_usec = 0;
};
