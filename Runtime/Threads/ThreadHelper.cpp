#include "Runtime/Threads/ThreadHelper.h"

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>

#include "Runtime/Threads/Thread.h"

namespace
{
    ThreadHelper::SleepFunction s_SleepFunction = &nanosleep;

    // Linux keeps 15 characters of a thread name plus the terminator.
    const size_t kSystemThreadNameLength = 15;
    // Whole seconds beyond 2^50 (some thirty-five million years) are clamped, which
    // keeps every integer conversion below in range.
    const float kMaxWholeSeconds = 1125899906842624.0f;
    const long kNanosecondsPerSecond = 1000000000L;
}

namespace ThreadHelper
{
    void Sleep(double seconds)
    {
        if (std::isnan(seconds))
            return;
        float whole = static_cast<float>(seconds);
        if (whole < 0.0f)
            whole -= 0.99999994f;
        timespec duration;
        if (whole > kMaxWholeSeconds || whole < -kMaxWholeSeconds)
        {
            // Beyond any real sleep; keeps the integer conversions defined.
            duration.tv_sec = static_cast<time_t>(whole > 0.0f ? kMaxWholeSeconds : -kMaxWholeSeconds);
            duration.tv_nsec = 0;
            s_SleepFunction(&duration, nullptr);
            return;
        }
        duration.tv_sec = static_cast<time_t>(whole);
        const long micros = static_cast<long>((seconds - static_cast<double>(duration.tv_sec)) * 1000000.0);
        duration.tv_nsec = micros * 1000;
        // Single precision can round the whole seconds past the value
        // (1000000.99 becomes 1000001), leaving a remainder outside [0, 1 s)
        // that the system would refuse outright: move whole seconds across.
        if (seconds > 0.0)
        {
            duration.tv_sec += duration.tv_nsec / kNanosecondsPerSecond;
            duration.tv_nsec %= kNanosecondsPerSecond;
            if (duration.tv_nsec < 0)
            {
                duration.tv_sec -= 1;
                duration.tv_nsec += kNanosecondsPerSecond;
            }
        }
        s_SleepFunction(&duration, nullptr);
    }

    void SetThreadName(const Thread* thread)
    {
        const char* name = thread->GetName();
        if (name == nullptr)
            return;
        typedef int (*SetNameFunction)(pthread_t, const char*);
        static const SetNameFunction setName =
            reinterpret_cast<SetNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
        if (setName == nullptr)
            return;
        char systemName[kSystemThreadNameLength + 1];
        strncpy(systemName, name, kSystemThreadNameLength);
        systemName[kSystemThreadNameLength] = '\0';
        setName(pthread_self(), systemName);
    }

    void SetThreadProcessor(const Thread*, int)
    {
    }

    void SetSleepFunction(SleepFunction function)
    {
        s_SleepFunction = function != nullptr ? function : &nanosleep;
    }
}
