#include "Runtime/Misc/RuntimeInitialize.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

static bool s_RuntimeInitialized = false;

bool RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return true;
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    MemoryManager::StaticInitialize();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    s_RuntimeInitialized = true;
    return true;
}

void RuntimeCleanup()
{
    if (!s_RuntimeInitialized)
        return;
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    GetMemoryManager().FrameMaintenance(true);
    MemoryManager::StaticDestroy();
    s_RuntimeInitialized = false;
}

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized;
}
