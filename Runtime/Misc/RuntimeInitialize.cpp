#include "Runtime/Misc/RuntimeInitialize.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

static bool s_RuntimeInitialized = false;
static RuntimeServiceFunction* s_StartFileSystem = nullptr;
static RuntimeServiceFunction* s_ShutdownFileSystem = nullptr;

void SetRuntimeFileSystemFunctions(RuntimeServiceFunction* start, RuntimeServiceFunction* shutdown)
{
    s_StartFileSystem = start;
    s_ShutdownFileSystem = shutdown;
}

bool RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return true;
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    MemoryManager::StaticInitialize();
    if (s_StartFileSystem != nullptr)
        s_StartFileSystem();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    s_RuntimeInitialized = true;
    return true;
}

void RuntimeCleanup()
{
    if (!s_RuntimeInitialized)
        return;
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    if (s_ShutdownFileSystem != nullptr)
        s_ShutdownFileSystem();
    GetMemoryManager().FrameMaintenance(true);
    MemoryManager::StaticDestroy();
    s_RuntimeInitialized = false;
}

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized;
}
