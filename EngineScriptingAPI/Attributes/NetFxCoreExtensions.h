#pragma once
// ZuvevEngine.NetFxCoreExtensions: delegate creation and a delegate's method
// in one spelling for every runtime the engine assembly runs on. The events
// bind their listeners through them.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class NetFxCoreExtensions : public System::Object
    {
        VU2RID_CLASS(NetFxCoreExtensions, System::Object)
    public:
        // The runtime's delegate creation; its ArgumentException when the
        // method does not fit the delegate type or the target.
        static System::Delegate* CreateDelegate(System::Reflection::MethodInfo* self, System::Type* delegateType, System::Object* target);
        // NullReferenceException for a null delegate.
        static System::Reflection::MethodInfo* GetMethodInfo(System::Delegate* self);
    };
}
