#include "EngineScriptingAPI/Events/PersistentCall.h"

#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "EngineScriptingAPI/Events/EventAttributes.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "Platform/ManagedRuntime/Vu2RidRegex.h"

VU2RID_DESCRIBE(ZuvevEngine::Events::ArgumentCache)
{
    ZUVEV_EVENT_SERIALIZED_FIELD(m_ObjectArgument, "objectArgument");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_ObjectArgumentAssemblyTypeName, "objectArgumentAssemblyTypeName");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_IntArgument, "intArgument");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_FloatArgument, "floatArgument");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_StringArgument, "stringArgument");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_BoolArgument);
    VU2RID_METHOD(get_zuvevObjectArgument);
    VU2RID_METHOD(get_zuvevObjectArgumentAssemblyTypeName);
    VU2RID_METHOD(get_intArgument);
    VU2RID_METHOD(get_floatArgument);
    VU2RID_METHOD(get_stringArgument);
    VU2RID_METHOD(get_boolArgument);
    VU2RID_PRIVATE_METHOD(TidyAssemblyTypeName);
    VU2RID_METHOD(OnBeforeSerialize);
    VU2RID_METHOD(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}

VU2RID_DESCRIBE(ZuvevEngine::Events::PersistentCall)
{
    ZUVEV_EVENT_SERIALIZED_FIELD(m_Target, "instance");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_MethodName, "methodName");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_Mode, "mode");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_Arguments, "arguments");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_CallState, "m_Enabled", "enabled");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_target);
    VU2RID_METHOD(get_methodName);
    VU2RID_METHOD(get_mode);
    VU2RID_METHOD(get_arguments);
    VU2RID_METHOD(IsValid);
    VU2RID_METHOD(GetRuntimeCall);
    VU2RID_METHOD(GetObjectCall);
    c.Flags(kVu2RidTypeSerializable);
}

VU2RID_DESCRIBE(ZuvevEngine::Events::PersistentCallGroup)
{
    ZUVEV_EVENT_SERIALIZED_FIELD(m_Calls, "m_Listeners");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Initialize);
    c.Flags(kVu2RidTypeSerializable);
}

namespace ZuvevEngine::Events
{
    namespace
    {
        // The parts that the full assembly-qualified form adds after the
        // assembly name (", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").
        const char* const kAssemblyNameParts[] = {
            ", Version=\\d+\\.\\d+\\.\\d+\\.\\d+",
            ", Culture=[\\w-]+",
            ", PublicKeyToken=\\w+",
        };
    }

    void ArgumentCache::TidyAssemblyTypeName()
    {
        if (System::String::IsNullOrEmpty(m_ObjectArgumentAssemblyTypeName))
            return;
        System::String* empty = Vu2Rid::NewString("");
        for (const char* pattern : kAssemblyNameParts)
            m_ObjectArgumentAssemblyTypeName =
                System::Text::RegularExpressions::Regex::Replace(m_ObjectArgumentAssemblyTypeName, Vu2Rid::NewString(pattern), empty);
    }

    void PersistentCall::Ctor()
    {
        m_Mode = PersistentListenerMode::FromEvent;
        m_Arguments = Vu2Rid::New<ArgumentCache>();
        m_CallState = ZuvevEventCallState::RuntimeOnly;
    }

    bool PersistentCall::IsValid() { return m_Target != nullptr && !System::String::IsNullOrEmpty(m_MethodName); }

    BaseInvokableCall* PersistentCall::GetRuntimeCall(ZuvevEventBase* theEvent)
    {
        if (m_CallState == ZuvevEventCallState::Off || theEvent == nullptr)
            return nullptr;
        System::Reflection::MethodInfo* method = theEvent->FindMethod(this);
        if (method == nullptr)
            return nullptr;
        ZuvevEngine::Object* target = m_Target.Get();
        switch (m_Mode)
        {
            case PersistentListenerMode::FromEvent:
                return theEvent->GetDelegate(target, method);
            case PersistentListenerMode::NoArgument:
                return Vu2Rid::New<InvokableCall<>>(target, method);
            case PersistentListenerMode::ObjectArgument:
                return GetObjectCall(target, method, m_Arguments);
            case PersistentListenerMode::IntArgument:
                return Vu2Rid::New<CachedInvokableCall<int32_t>>(target, method, m_Arguments->m_IntArgument);
            case PersistentListenerMode::FloatArgument:
                return Vu2Rid::New<CachedInvokableCall<float>>(target, method, m_Arguments->m_FloatArgument);
            case PersistentListenerMode::StringArgument:
                return Vu2Rid::New<CachedInvokableCall<System::String*>>(target, method, m_Arguments->m_StringArgument);
            case PersistentListenerMode::BoolArgument:
                return Vu2Rid::New<CachedInvokableCall<bool>>(target, method, m_Arguments->m_BoolArgument);
        }
        return nullptr;
    }

    BaseInvokableCall* PersistentCall::GetObjectCall(ZuvevEngine::Object* target, System::Reflection::MethodInfo* method,
                                                     ArgumentCache* arguments)
    {
        if (arguments == nullptr)
            Vu2Rid::RaiseNullReference();
        System::Type* type = Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<ZuvevEngine::Object>());
        if (!System::String::IsNullOrEmpty(arguments->m_ObjectArgumentAssemblyTypeName))
            if (System::Type* named = ZuvevEventBase::FindType(arguments->m_ObjectArgumentAssemblyTypeName))
                type = named;
        // The entry is typed by the nearest class from the stored type up
        // that has an entry type registered, as long as the method's
        // parameter still takes it: a game class named in data needs none
        // of its own.
        Vu2Rid::ArrayOf<System::Reflection::ParameterInfo*> parameters = method->GetParameters();
        if (parameters.Length() != 1)
            return nullptr;
        Vu2RidClass* parameterClass = parameters[0]->get_ParameterType()->m_Class;
        Detail::ObjectCallFactory factory = nullptr;
        for (System::Type* candidate = type; candidate != nullptr && factory == nullptr; candidate = candidate->get_BaseType())
        {
            factory = Detail::FindObjectCallFactory(candidate->m_Class);
            if (factory != nullptr && !vu2rid_class_is_subclass_of(candidate->m_Class, parameterClass, false))
                return nullptr;
        }
        if (factory == nullptr)
            return nullptr;
        ObjectRef<ZuvevEngine::Object> argument = arguments->m_ObjectArgument;
        if (argument != nullptr && !type->IsAssignableFrom(argument.Get()->GetType()))
            argument = nullptr;
        return factory(target, method, argument.Get());
    }

    void PersistentCallGroup::Ctor() { m_Calls = System::Collections::Generic::List<PersistentCall*>::New(); }

    void PersistentCallGroup::Initialize(InvokableCallList* invokableList, ZuvevEventBase* owner)
    {
        for (int32_t i = 0; i < m_Calls->get_Count(); ++i)
        {
            PersistentCall* call = m_Calls->get_Item(i);
            if (!call->IsValid())
                continue;
            if (BaseInvokableCall* runtimeCall = call->GetRuntimeCall(owner))
                invokableList->AddPersistentInvokableCall(runtimeCall);
        }
    }
}
