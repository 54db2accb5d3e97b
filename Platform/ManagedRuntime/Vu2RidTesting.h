#pragma once
// For test executables: starts the managed runtime once per process, after
// the images queued so far, with no metadata file check.

#include "Platform/ManagedRuntime/Vu2Rid.h"

namespace Vu2Rid
{
    // Under ThreadSanitizer the runtime starts in its ThreadSanitizer mode
    // (collection off, no finalizer thread): the collector stops registered
    // threads with signals the sanitizer cannot follow. Tests that must
    // collect or finalize skip themselves there.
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
        static const bool s_Started = (vu2rid_set_thread_sanitizer_mode(RuntimeTestsUnsupported()), vu2rid_init("VU2RID Root Domain"));
        (void)s_Started;
    }
}
