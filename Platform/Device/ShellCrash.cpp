#include "Platform/Device/ShellCrash.h"

#include <cstdlib>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    ShellCrashHook s_CrashHook = nullptr;
}

void SetShellCrashHook(ShellCrashHook hook) { s_CrashHook = hook; }

void CrashedCheckBellowForHintsWhy()
{
    if (s_CrashHook != nullptr)
    {
        s_CrashHook();
        return;
    }
    // The exception and its stack trace were logged before the script side
    // called here; this line tells the reader why the process stops.
    DebugStringToFile("The application ends: an unhandled script exception reached the main thread (see the exception above).", 0, "",
                      __LINE__, kError);
    std::abort();
}
