#include "EngineScriptingAPI/Events/BaseInvokableCall.h"

#include <string>

#include "EngineScriptingAPI/ZuvevString.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

VU2RID_DESCRIBE(ZuvevEngine::Events::BaseInvokableCall)
{
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::Object*, System::Reflection::MethodInfo*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(Invoke);
    VU2RID_VIRTUAL(Find);
    VU2RID_METHOD(AllowInvoke);
}

namespace ZuvevEngine::Events
{
    void BaseInvokableCall::Ctor(System::Object* target, System::Reflection::MethodInfo* function)
    {
        if (target == nullptr)
            Vu2Rid::RaiseArgumentNull("target");
        if (function == nullptr)
            Vu2Rid::RaiseArgumentNull("function");
    }

    bool BaseInvokableCall::AllowInvoke(System::Delegate* action)
    {
        if (action == nullptr)
            Vu2Rid::RaiseNullReference();
        ZuvevEngine::Object* engineObject = EngineTargetOf(action);
        return engineObject == nullptr || ZuvevEngine::Object::op_Implicit(engineObject);
    }

    ZuvevEngine::Object* BaseInvokableCall::EngineTargetOf(System::Delegate* action)
    {
        return action != nullptr ? Vu2Rid::As<ZuvevEngine::Object>(action->get_Target()) : nullptr;
    }

    void BaseInvokableCall::RaiseInvalidArg(System::Object* arg, Vu2RidClass* expected, int32_t position)
    {
        // The position is part of the fixed text; the two types fill its placeholders.
        std::string format = "Passed argument 'args[" + std::to_string(position) + "]' is of the wrong type. Type:<{0}> Expected:<{1}>";
        System::String* message = ZuvevString::Format(format.c_str(), arg->GetType()->get_FullName(),
                                                      Vu2Rid::TypeOfClass(expected)->get_FullName());
        vu2rid_raise_exception(vu2rid_exception_from_name_msg(vu2rid_get_corlib(), "System", "ArgumentException",
                                                              Vu2Rid::ToUTF8(message).c_str()));
    }

    void BaseInvokableCall::RaiseInvalidSize(int32_t expected)
    {
        std::string message = "Passed argument array has an invalid size: the expected size is " + std::to_string(expected) + ".";
        Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
    }

    System::Reflection::MethodInfo* BaseInvokableCall::MethodOf(System::Delegate* action)
    {
        if (action == nullptr)
            Vu2Rid::RaiseNullReference();
        return action->get_Method();
    }
}
