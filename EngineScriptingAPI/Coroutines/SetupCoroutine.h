#pragma once
// ZuvevEngine.SetupCoroutine: what the engine calls to start a coroutine
// method by name when it cannot pass the argument to the method's parameter
// itself. Found by name at start-up.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class SetupCoroutine : public System::Object
    {
        VU2RID_CLASS(SetupCoroutine, System::Object)
    public:
        // Calls the named instance method (public or not) of target's class
        // through reflection, with the argument (none when it is null),
        // converting it as reflection does: widening, a boxed value unboxed
        // for a value parameter. MissingMethodException when no method fits;
        // the method's own exception passes unchanged.
        static System::Object* InvokeMember(System::Object* target, System::String* name, System::Object* argument);
    };
}
