#include "Runtime/Misc/RuntimeInitialize.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

static bool s_RuntimeInitialized = false;

bool RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return true;
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    s_RuntimeInitialized = true;
    return true;
}

void RuntimeCleanup()
{
    if (!s_RuntimeInitialized)
        return;
    s_RuntimeInitialized = false;
}

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized;
}
