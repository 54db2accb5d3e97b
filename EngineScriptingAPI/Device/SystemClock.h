#pragma once
// ZuvevEngine.SystemClock: the Unix epoch (1970-01-01 00:00:00, UTC kind)
// and the current local time of the runtime clock.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"

namespace ZuvevEngine
{
    class SystemClock : public System::Object
    {
        VU2RID_CLASS(SystemClock, System::Object)
    public:
        static System::DateTime epoch;

        static System::DateTime get_now() { return System::DateTime::get_Now(); }
    };
}
