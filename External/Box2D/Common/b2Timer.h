#pragma once
// Wall-clock stopwatch with microsecond resolution for the step profile.

#include "External/Box2D/Common/b2Settings.h"

class b2Timer
{
public:
    b2Timer();
    void Reset();
    // Milliseconds since construction or the last Reset.
    float GetMilliseconds() const;

private:
    unsigned long m_start_sec;
    unsigned long m_start_usec;
};
