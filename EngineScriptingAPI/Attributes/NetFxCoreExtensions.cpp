#include "EngineScriptingAPI/Attributes/NetFxCoreExtensions.h"

namespace ZuvevEngine
{
    System::Delegate* NetFxCoreExtensions::CreateDelegate(System::Reflection::MethodInfo* self, System::Type* delegateType,
                                                          System::Object* target)
    {
        return System::Delegate::CreateDelegate(delegateType, target, self);
    }

    System::Reflection::MethodInfo* NetFxCoreExtensions::GetMethodInfo(System::Delegate* self)
    {
        if (self == nullptr)
            Vu2Rid::RaiseNullReference();
        return self->get_Method();
    }
}

VU2RID_DESCRIBE(ZuvevEngine::NetFxCoreExtensions)
{
    VU2RID_METHOD(CreateDelegate);
    VU2RID_METHOD(GetMethodInfo);
}
