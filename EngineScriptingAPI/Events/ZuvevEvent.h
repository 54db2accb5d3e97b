#pragma once
// ZuvevEngine.Events.ZuvevEvent and ZuvevEvent<T0> .. <T0, T1, T2, T3>: the
// typed events scripts declare, add listeners to and invoke. An invocation
// boxes value arguments into the event's one argument array and allocates
// nothing else; an invocation nested inside a listener of the same event
// fills an array of its own, so the outer invocation's later listeners still
// receive the outer arguments. Each closed type used is registered with
// RegisterTypedEvent (EventRegistration.h). Main thread only.

#include "EngineScriptingAPI/Events/EventAttributes.h"
#include "EngineScriptingAPI/Events/ZuvevEventBase.h"

namespace ZuvevEngine::Events
{
    namespace Detail
    {
        template<class T>
        Vu2RidClass* ArgumentClass() { return Vu2Rid::ClassOf<std::remove_pointer_t<T>>(); }

        template<class... T>
        Vu2Rid::ArrayOf<System::Type*> ArgumentTypes()
        {
            Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(sizeof...(T));
            uintptr_t i = 0;
            ((types[i++] = Vu2Rid::TypeOfClass(ArgumentClass<T>())), ...);
            return types;
        }
    }

    template<class... T>
    class ZuvevEvent : public ZuvevEventBase
    {
        static_assert(sizeof...(T) <= 4, "events take at most four arguments");
        VU2RID_CLASS(ZuvevEvent, ZuvevEventBase)
    public:
        using ZuvevEventBase::Invoke;
        using ZuvevEventBase::RemoveListener;

        Vu2Rid::ArrayOf<System::Object*> m_InvokeArray;

        void Ctor()
        {
            m_InvokeArray = Vu2Rid::ArrayOf<System::Object*>::New(sizeof...(T));
            Super::Ctor();
        }

        // A null listener is accepted; it raises NullReferenceException when
        // its turn comes, and the entries after it are not called.
        void AddListener(ZuvevAction<T...>* call) { AddCall(GetDelegate(call)); }
        // Every runtime entry of the listener's target and method, however
        // often added. A null listener raises NullReferenceException.
        void RemoveListener(ZuvevAction<T...>* call)
        {
            if (call == nullptr)
                Vu2Rid::RaiseNullReference();
            Super::RemoveListener(call->get_Target(), BaseInvokableCall::MethodOf(call));
        }

        static BaseInvokableCall* GetDelegate(ZuvevAction<T...>* action) { return Vu2Rid::New<InvokableCall<T...>>(action); }
        BaseInvokableCall* GetDelegate(System::Object* target, System::Reflection::MethodInfo* theFunction) override
        {
            return Vu2Rid::New<InvokableCall<T...>>(target, theFunction);
        }
        System::Reflection::MethodInfo* FindMethod_Impl(System::String* name, System::Object* targetObj) override
        {
            return GetValidMethodInfo(targetObj, name, Detail::ArgumentTypes<T...>());
        }

        void Invoke(T... arguments)
        {
            Vu2Rid::ArrayOf<System::Object*> parameters = m_InvokeArray;
            if constexpr (sizeof...(T) > 0)
            {
                if (m_InvokableCallList->IsInvoking())
                    parameters = Vu2Rid::ArrayOf<System::Object*>::New(sizeof...(T));
                uintptr_t i = 0;
                ((parameters[i++] = Events::Detail::Boxed(arguments)), ...);
            }
            Super::Invoke(parameters);
        }
    };

    template<class... T>
    void ZuvevEvent<T...>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<ZuvevEvent<T...>>& c)
    {
        VU2RID_PRIVATE_FIELD(m_InvokeArray);
        Detail::MarkRequiredByNativeCode(VU2RID_CONSTRUCTOR(Ctor));
        // The program adds, removes and invokes listeners of the no-argument
        // and one-argument events only; the others are built from data.
        if constexpr (sizeof...(T) <= 1)
        {
            VU2RID_METHOD(AddListener);
            if constexpr (sizeof...(T) == 1)
                c.template Method<static_cast<void (Self::*)(ZuvevAction<T...>*)>(&Self::RemoveListener)>("RemoveListener");
            c.template Method<static_cast<BaseInvokableCall* (*)(ZuvevAction<T...>*)>(&Self::GetDelegate)>("GetDelegate");
            c.template Method<static_cast<void (Self::*)(T...)>(&Self::Invoke)>("Invoke");
        }
        VU2RID_VIRTUAL(FindMethod_Impl);
        c.template Virtual<static_cast<BaseInvokableCall* (Self::*)(System::Object*, System::Reflection::MethodInfo*)>(&Self::GetDelegate)>(
            "GetDelegate");
        c.Flags(kVu2RidTypeSerializable);
    }
}
