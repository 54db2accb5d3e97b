#include "EngineScriptingAPI/Events/ZuvevEventBase.h"

#include "EngineScriptingAPI/Events/EventAttributes.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"

VU2RID_DESCRIBE(ZuvevEngine::Events::ZuvevEventBase)
{
    VU2RID_PRIVATE_FIELD(m_InvokableCallList);
    ZUVEV_EVENT_SERIALIZED_FIELD(m_PersistentCalls, "m_PersistentListeners");
    ZUVEV_EVENT_SERIALIZED_FIELD(m_TypeName);
    VU2RID_PRIVATE_FIELD(m_CallsDirty);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    VU2RID_VIRTUAL(FindMethod_Impl);
    VU2RID_VIRTUAL(GetDelegate);
    c.Method<static_cast<System::Reflection::MethodInfo* (Self::*)(ZuvevEngine::Events::PersistentCall*)>(&Self::FindMethod)>("FindMethod");
    c.Method<static_cast<System::Reflection::MethodInfo* (Self::*)(System::String*, System::Object*, ZuvevEngine::Events::PersistentListenerMode,
                                                                   System::Type*)>(&Self::FindMethod)>("FindMethod");
    VU2RID_METHOD(DirtyPersistentCalls);
    VU2RID_METHOD(RebuildPersistentCallsIfNeeded);
    VU2RID_METHOD(AddCall);
    VU2RID_METHOD(RemoveListener);
    VU2RID_METHOD(Invoke);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(GetValidMethodInfo);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}

namespace ZuvevEngine::Events
{
    namespace
    {
        // instance | public | non-public
        constexpr int32_t kInstanceMethods = System::Reflection::kBindingInstance | System::Reflection::kBindingPublic |
                                             System::Reflection::kBindingNonPublic;

        System::Type* TypeOf(Vu2RidClass* klass) { return Vu2Rid::TypeOfClass(klass); }

        // Whether the name carries an assembly part: a comma outside the
        // brackets of generic arguments and array ranks.
        bool NamesAnAssembly(const std::string& name)
        {
            int depth = 0;
            for (char ch : name)
            {
                if (ch == '<' || ch == '[')
                    ++depth;
                else if ((ch == '>' || ch == ']') && depth > 0)
                    --depth;
                else if (ch == ',' && depth == 0)
                    return true;
            }
            return false;
        }
    }

    void ZuvevEventBase::Ctor()
    {
        m_CallsDirty = true;
        m_InvokableCallList = Vu2Rid::New<InvokableCallList>();
        m_PersistentCalls = Vu2Rid::New<PersistentCallGroup>();
        m_TypeName = GetType()->get_AssemblyQualifiedName();
    }

    void ZuvevEventBase::OnAfterDeserialize()
    {
        DirtyPersistentCalls();
        m_TypeName = GetType()->get_AssemblyQualifiedName();
    }

    System::Reflection::MethodInfo* ZuvevEventBase::FindMethod(PersistentCall* call)
    {
        if (call == nullptr || call->m_Arguments == nullptr)
            Vu2Rid::RaiseNullReference();
        System::Type* argumentType = TypeOf(Vu2Rid::ClassOf<ZuvevEngine::Object>());
        System::String* typeName = call->m_Arguments->m_ObjectArgumentAssemblyTypeName;
        if (!System::String::IsNullOrEmpty(typeName))
            if (System::Type* named = FindType(typeName))
                argumentType = named;
        return FindMethod(call->m_MethodName, call->m_Target.Get(), call->m_Mode, argumentType);
    }

    System::Reflection::MethodInfo* ZuvevEventBase::FindMethod(System::String* name, System::Object* listener, PersistentListenerMode mode,
                                                              System::Type* argumentType)
    {
        Vu2RidClass* parameter = nullptr;
        switch (mode)
        {
            case PersistentListenerMode::FromEvent:
                return FindMethod_Impl(name, listener);
            case PersistentListenerMode::NoArgument:
                return GetValidMethodInfo(listener, name, Vu2Rid::ArrayOf<System::Type*>::New(0));
            case PersistentListenerMode::ObjectArgument:
            {
                Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(1);
                types[0] = argumentType != nullptr ? argumentType : TypeOf(Vu2Rid::ClassOf<ZuvevEngine::Object>());
                return GetValidMethodInfo(listener, name, types);
            }
            case PersistentListenerMode::IntArgument: parameter = Vu2Rid::ClassOf<int32_t>(); break;
            case PersistentListenerMode::FloatArgument: parameter = Vu2Rid::ClassOf<float>(); break;
            case PersistentListenerMode::StringArgument: parameter = Vu2Rid::ClassOf<System::String>(); break;
            case PersistentListenerMode::BoolArgument: parameter = Vu2Rid::ClassOf<bool>(); break;
            default: return nullptr;
        }
        Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(1);
        types[0] = TypeOf(parameter);
        return GetValidMethodInfo(listener, name, types);
    }

    void ZuvevEventBase::DirtyPersistentCalls()
    {
        m_InvokableCallList->ClearPersistent();
        m_CallsDirty = true;
    }

    void ZuvevEventBase::RebuildPersistentCallsIfNeeded()
    {
        if (!m_CallsDirty)
            return;
        m_PersistentCalls->Initialize(m_InvokableCallList, this);
        m_CallsDirty = false;
    }

    void ZuvevEventBase::AddCall(BaseInvokableCall* call) { m_InvokableCallList->AddListener(call); }

    void ZuvevEventBase::RemoveListener(System::Object* targetObj, System::Reflection::MethodInfo* method)
    {
        m_InvokableCallList->RemoveListener(targetObj, method);
    }

    void ZuvevEventBase::Invoke(Vu2Rid::ArrayOf<System::Object*> parameters)
    {
        RebuildPersistentCallsIfNeeded();
        m_InvokableCallList->Invoke(parameters);
    }

    System::String* ZuvevEventBase::ToString()
    {
        return System::String::Concat(System::Object::ToString(), Vu2Rid::NewString(" "), GetType()->get_FullName());
    }

    System::Reflection::MethodInfo* ZuvevEventBase::GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                                        Vu2Rid::ArrayOf<System::Type*> argumentTypes)
    {
        if (obj == nullptr)
            Vu2Rid::RaiseNullReference();
        System::Type* root = TypeOf(Vu2Rid::ClassOf<System::Object>());
        for (System::Type* type = obj->GetType(); type != nullptr && type != root; type = type->get_BaseType())
        {
            System::Reflection::MethodInfo* method = type->GetMethod(functionName, kInstanceMethods, nullptr, argumentTypes, nullptr);
            if (method == nullptr)
                continue;
            // The default binding lets a float request reach an object
            // parameter; the listener must take the primitive itself.
            Vu2Rid::ArrayOf<System::Reflection::ParameterInfo*> parameters = method->GetParameters();
            bool agrees = true;
            for (uintptr_t i = 0; i < parameters.Length() && i < argumentTypes.Length(); ++i)
                if (argumentTypes[i]->get_IsPrimitive() != parameters[i]->get_ParameterType()->get_IsPrimitive())
                {
                    agrees = false;
                    break;
                }
            if (agrees)
                return method;
        }
        return nullptr;
    }

    System::Type* ZuvevEventBase::FindType(System::String* typeName)
    {
        if (typeName == nullptr)
            return nullptr;
        if (!NamesAnAssembly(Vu2Rid::ToUTF8(typeName)))
        {
            std::string assembly = kAssemblyName;
            const std::string suffix = ".dll";
            if (assembly.size() > suffix.size() && assembly.compare(assembly.size() - suffix.size(), suffix.size(), suffix) == 0)
                assembly.resize(assembly.size() - suffix.size());
            System::String* inEngine = System::String::Concat(typeName, Vu2Rid::NewString((", " + assembly).c_str()));
            if (System::Type* type = System::Type::GetType(inEngine))
                return type;
        }
        return System::Type::GetType(typeName);
    }
}
