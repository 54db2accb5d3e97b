#pragma once
// For test executables: starts the managed runtime once per process, after
// the images queued so far, with no metadata file check.

#include "Platform/ManagedRuntime/Vu2Rid.h"

namespace Vu2Rid
{
    // The collector stops registered threads with signals that fail under
    // ThreadSanitizer, and with the finalizer thread every collection stops
    // several threads: tests that start the runtime skip themselves there.
    inline bool RuntimeTestsUnsupported()
    {
#if defined(__SANITIZE_THREAD__)
        return true;
#else
        return false;
#endif
    }

    inline void StartRuntimeForTests()
    {
        static const bool s_Started = vu2rid_init("VU2RID Root Domain");
        (void)s_Started;
    }
}
