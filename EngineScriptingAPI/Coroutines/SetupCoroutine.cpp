#include "EngineScriptingAPI/Coroutines/SetupCoroutine.h"

#include "Platform/ManagedRuntime/Vu2RidReflection.h"

// The engine's entry points carry the attribute once the attribute classes
// are in the assembly.
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::SetupCoroutine) { VU2RID_METHOD(InvokeMember).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>(); }

namespace ZuvevEngine
{
    namespace
    {
        // Invoke a method, public or not, of the instance.
        const int32_t kInvokeInstanceMethod = 308;
    }

    System::Object* SetupCoroutine::InvokeMember(System::Object* target, System::String* name, System::Object* argument)
    {
        if (target == nullptr)
            Vu2Rid::RaiseNullReference();
        Vu2Rid::ArrayOf<System::Object*> arguments;
        if (argument != nullptr)
        {
            arguments = Vu2Rid::ArrayOf<System::Object*>::New(1);
            arguments[0] = argument;
        }
        return target->GetType()->InvokeMember(name, kInvokeInstanceMethod, nullptr, target, arguments);
    }
}
