// Environment and GC.

#include "Platform/ManagedRuntime/Vu2RidEnvironment.h"

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace System
{
    int32_t Environment::get_TickCount() { return static_cast<int32_t>(static_cast<uint32_t>(Vu2Rid::ClockMonotonicMilliseconds())); }

    void GC::SuppressFinalize(Object* object)
    {
        if (object == nullptr)
            Vu2Rid::RaiseArgumentNull("obj");
        // Only objects of classes with a finalizer were registered; dropping
        // another's registration does nothing.
        GC_REGISTER_FINALIZER_NO_ORDER(object, nullptr, nullptr, nullptr, nullptr);
    }

    void GC::Collect() { vu2rid_gc_collect(0); }
}

VU2RID_DESCRIBE(System::Environment) { VU2RID_METHOD(get_TickCount); }
VU2RID_DESCRIBE(System::GC)
{
    VU2RID_METHOD(SuppressFinalize);
    VU2RID_METHOD(Collect);
}
