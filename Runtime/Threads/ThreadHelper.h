#pragma once
// Sleeping and naming the calling thread.

#include <ctime>

class Thread;

namespace ThreadHelper
{
    // Sleeps once for the given seconds at microsecond resolution; an
    // interrupted sleep is not resumed and negative or NaN durations return at
    // once. Whole seconds come from the single-precision value (negative values
    // go to the next lower whole number), the rest from the double.
    void Sleep(double seconds);

    // Names the calling thread after the thread's name (cut to 15 characters for
    // the system); without a name nothing happens. Call it on the new thread.
    void SetThreadName(const Thread* thread);

    // Affinity is recorded by the thread but not applied on this platform.
    void SetThreadProcessor(const Thread* thread, int processor);

    // The call Sleep makes, replaceable for tests that check the conversion.
    // Null restores nanosleep. Not thread-safe: set it while no thread sleeps.
    typedef int (*SleepFunction)(const timespec* duration, timespec* remaining);
    void SetSleepFunction(SleepFunction function);
}
