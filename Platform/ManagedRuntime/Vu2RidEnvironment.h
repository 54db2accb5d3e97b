#pragma once
// The static facilities of the process and the collector: System.Environment
// (TickCount from the runtime clock) and System.GC.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    class Environment : public Object
    {
        VU2RID_CLASS(Environment, Object)
    public:
        // Milliseconds of the runtime clock (Vu2RidClock.h) as an int32, so it turns
        // negative after 2^31 - 1.
        static int32_t get_TickCount();
    };

    class GC : public Object
    {
        VU2RID_CLASS(GC, Object)
    public:
        // The object's finalizer will not run (null raises ArgumentNullException).
        static void SuppressFinalize(Object* object);
        static void Collect();
    };
}
