#pragma once
// For test executables: starts the managed runtime once per process, after
// the images queued so far, with no metadata file check.

#include "Platform/ManagedRuntime/Vu2Rid.h"

namespace Vu2Rid
{
    inline void StartRuntimeForTests()
    {
        static const bool s_Started = vu2rid_init("VU2RID Root Domain");
        (void)s_Started;
    }
}
