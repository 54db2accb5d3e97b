#pragma once
// The entries of an event's call list: each wraps one listener delegate and,
// at every invocation, tests the argument array against its argument types
// and the listener's target for liveness before it calls.
//
// - InvokableCall<> ignores the array; InvokableCall<T0..T3> raise
//   ArgumentException for an array of another length or an element of
//   another type (a boxed value passes only as exactly its type), skip a
//   listener whose target engine object was destroyed (silently), then call
//   it; a null element for a value-type parameter raises
//   NullReferenceException.
// - CachedInvokableCall<T> holds its one argument and ignores the array
//   the event passes.
// Type arguments are value types (bool, int32_t, float, Color, Vector2) or
// references (Foo*); value arguments travel boxed.

#include <cstring>
#include <utility>

#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine::Events
{
    class BaseInvokableCall : public System::Object
    {
        VU2RID_CLASS(BaseInvokableCall, System::Object)
    public:
        void Ctor() {}
        // ArgumentNullException naming "target", then "function", for a null one.
        void Ctor(System::Object* target, System::Reflection::MethodInfo* function);

        virtual void Invoke(Vu2Rid::ArrayOf<System::Object*> args) = 0;
        // Whether this entry's listener is exactly this target and method (identity).
        virtual bool Find(System::Object* targetObj, System::Reflection::MethodInfo* method) = 0;

        // False only for a listener whose target is a destroyed (or null-
        // equal) engine object; static methods and other targets give true.
        // A null delegate raises NullReferenceException.
        static bool AllowInvoke(System::Delegate* action);

        // Nothing for null or an instance of T (a box of exactly T for a value
        // type); else ArgumentException naming the position, the element's
        // type and T by their full names.
        template<class T>
        static void ThrowOnInvalidArg(System::Object* arg, int32_t position = 0)
        {
            if (arg == nullptr || IsInstance<T>(arg))
                return;
            RaiseInvalidArg(arg, Vu2Rid::ClassOf<std::remove_pointer_t<T>>(), position);
        }

        template<class T>
        static bool IsInstance(System::Object* arg)
        {
            if constexpr (std::is_pointer_v<T>)
                return Vu2Rid::Is<std::remove_pointer_t<T>>(arg);
            else
            {
                // A box of exactly T carries Boxed<T>'s class word.
                static const void* const s_BoxWord = [] {
                    bool hasInitialisers = false;
                    return Vu2Rid::Detail::CaptureClassWord<Vu2Rid::Boxed<T>>(hasInitialisers);
                }();
                const void* word;
                std::memcpy(&word, static_cast<const void*>(arg), sizeof(word));
                return word == s_BoxWord;
            }
        }

        [[noreturn]] static void RaiseInvalidArg(System::Object* arg, Vu2RidClass* expected, int32_t position);
        [[noreturn]] static void RaiseInvalidSize(int32_t expected);
        // The delegate's target if it is an engine object; null otherwise and for a null delegate.
        static ZuvevEngine::Object* EngineTargetOf(System::Delegate* action);
        // The MethodInfo a delegate calls.
        static System::Reflection::MethodInfo* MethodOf(System::Delegate* action);
    };

    namespace Detail
    {
        // An element as the parameter type wants it: the reference itself, or
        // the boxed value (NullReferenceException for null).
        template<class T>
        T ArgumentAs(System::Object* element)
        {
            if constexpr (std::is_pointer_v<T>)
                return reinterpret_cast<T>(element);
            else
            {
                // ThrowOnInvalidArg<T> let only null or a box of exactly T through.
                if (element == nullptr)
                    Vu2Rid::RaiseNullReference();
                return static_cast<Vu2Rid::Boxed<T>*>(element)->m_Value;
            }
        }

        template<class T>
        System::Object* Boxed(const T& value)
        {
            if constexpr (std::is_pointer_v<T>)
                return value;
            else
                return Vu2Rid::Box(value);
        }
    }

    template<class... T>
    class InvokableCall : public BaseInvokableCall
    {
        VU2RID_CLASS(InvokableCall, BaseInvokableCall)
    public:
        ZuvevAction<T...>* m_Delegate;
        // The delegate's target when it is an engine object, else null: what
        // AllowInvoke tests, taken once (the delegate never changes).
        ObjectRef<ZuvevEngine::Object> m_EngineTarget;

        // Bound to target and method; a method that does not fit the
        // delegate type raises ArgumentException.
        void Ctor(System::Object* target, System::Reflection::MethodInfo* theFunction)
        {
            Super::Ctor(target, theFunction);
            m_Delegate = static_cast<ZuvevAction<T...>*>(System::Delegate::CreateDelegate(
                Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<ZuvevAction<T...>>()), target, theFunction));
            m_EngineTarget = EngineTargetOf(m_Delegate);
        }
        // No tests: a null action is kept and raises when invoked.
        void Ctor(ZuvevAction<T...>* action)
        {
            Super::Ctor();
            m_Delegate = action;
            m_EngineTarget = EngineTargetOf(m_Delegate);
        }

        void Invoke(Vu2Rid::ArrayOf<System::Object*> args) override
        {
            if constexpr (sizeof...(T) == 0)
            {
                if (AllowInvokeNow())
                    m_Delegate->Invoke();
            }
            else
                InvokeWith(args, std::index_sequence_for<T...>{});
        }

        bool Find(System::Object* targetObj, System::Reflection::MethodInfo* method) override
        {
            if (m_Delegate == nullptr)
                Vu2Rid::RaiseNullReference();
            return m_Delegate->get_Target() == targetObj && MethodOf(m_Delegate) == method;
        }

    private:
        // AllowInvoke(m_Delegate), with the class test done at construction.
        bool AllowInvokeNow()
        {
            if (m_Delegate == nullptr)
                Vu2Rid::RaiseNullReference();
            return m_EngineTarget.Get() == nullptr || static_cast<bool>(m_EngineTarget);
        }

        template<size_t... I>
        void InvokeWith(Vu2Rid::ArrayOf<System::Object*> args, std::index_sequence<I...>)
        {
            if (!args)
                Vu2Rid::RaiseNullReference();
            if (args.Length() != sizeof...(T))
                RaiseInvalidSize(static_cast<int32_t>(sizeof...(T)));
            (ThrowOnInvalidArg<T>(args[I], static_cast<int32_t>(I)), ...);
            if (!AllowInvokeNow())
                return;
            m_Delegate->Invoke(Detail::ArgumentAs<T>(args[I])...);
        }
    };

    template<class T>
    class CachedInvokableCall : public InvokableCall<T>
    {
        VU2RID_CLASS(CachedInvokableCall, InvokableCall<T>)
    public:
        Vu2Rid::ArrayOf<System::Object*> m_CachedArguments;

        void Ctor(ZuvevEngine::Object* target, System::Reflection::MethodInfo* theFunction, T argument)
        {
            m_CachedArguments = Vu2Rid::ArrayOf<System::Object*>::New(1);
            Super::Ctor(target, theFunction);
            m_CachedArguments[0] = Detail::Boxed(argument);
        }

        void Invoke(Vu2Rid::ArrayOf<System::Object*>) override { Super::Invoke(m_CachedArguments); }
    };

    template<class... T>
    void InvokableCall<T...>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<InvokableCall<T...>>& c)
    {
        VU2RID_PRIVATE_FIELD(m_Delegate);
        VU2RID_PRIVATE_FIELD(m_EngineTarget);
        c.template Constructor<static_cast<void (Self::*)(System::Object*, System::Reflection::MethodInfo*)>(&Self::Ctor)>();
        if constexpr (sizeof...(T) <= 1)
            c.template Constructor<static_cast<void (Self::*)(ZuvevAction<T...>*)>(&Self::Ctor)>();
        VU2RID_VIRTUAL(Invoke);
        VU2RID_VIRTUAL(Find);
    }

    template<class T>
    void CachedInvokableCall<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<CachedInvokableCall<T>>& c)
    {
        VU2RID_PRIVATE_FIELD(m_CachedArguments);
        VU2RID_CONSTRUCTOR(Ctor);
        VU2RID_VIRTUAL(Invoke);
    }
}
