#pragma once
// Delegates: a delegate type is a script class over MulticastDelegate with a
// typed Invoke (derive from Vu2Rid::DelegateOf<Signature>):
//
//   class ScoreChanged : public Vu2Rid::DelegateOf<void(int32_t)>
//   {
//       VU2RID_CLASS(ScoreChanged, Vu2Rid::DelegateOf<void(int32_t)>)
//   };
//   VU2RID_DESCRIBE(ScoreChanged) {}      // Invoke registers itself
//   ...  Vu2Rid::RegisterClass<ScoreChanged>(image, "Game", "ScoreChanged");
//
//   auto* d = Vu2Rid::NewDelegate<ScoreChanged, &Hud::OnScore>(hud);
//   d->Invoke(3);
//
// A delegate holds its target, the method record and the method's typed
// thunk, which registration makes for every method: a call is one indirect
// call per listener, with no boxing, allocation or frame. A closure is a
// registered script class holding its captures, never a C++ lambda.

#include "Platform/ManagedRuntime/Vu2RidReflection.h"

namespace System
{
    class Delegate : public Object
    {
        VU2RID_CLASS(Delegate, Object)
    public:
        Object* m_Target;
        Vu2RidMethod* m_Method;
        const void* m_Thunk;    // R (*)(Object* target, A...)

        Object* get_Target() { return m_Target; }
        Reflection::MethodInfo* get_Method();
        // Same class, and the same targets (by identity) and method records in the same order.
        bool Equals(Object* other) override;
        int32_t GetHashCode() override;
        Vu2Rid::ArrayOf<Delegate*> GetInvocationList();

        // A new delegate calling a's listeners, then b's; nulls allowed (the
        // other is returned). ArgumentException for two delegate classes.
        static Delegate* Combine(Delegate* a, Delegate* b);
        // A new delegate without the last occurrence of value's listeners in
        // source; source itself when they do not occur; null when none is left.
        static Delegate* Remove(Delegate* source, Delegate* value);
        // Checked at run time: ArgumentException when the method's parameters
        // or result disagree with the delegate type's Invoke, or the target
        // is missing or of another class.
        static Delegate* CreateDelegate(Type* type, Object* target, Reflection::MethodInfo* method);
        static Delegate* CreateDelegate(Type* type, Object* target, String* method);
    };

    class MulticastDelegate : public Delegate
    {
        VU2RID_CLASS(MulticastDelegate, Delegate)
    public:
        Vu2Rid::ArrayOf<Delegate*> m_InvocationList;   // null for a single listener
    };
}

namespace Vu2Rid
{
    namespace Detail
    {
        // A delegate of klass with target, method and thunk, or for several
        // listeners the list (then the last listener's target and method).
        System::Delegate* NewDelegateObject(Vu2RidClass* klass, System::Object* target, Vu2RidMethod* method,
                                            const void* thunk);
        [[noreturn]] void RaiseUnregisteredDelegateMethod();
        [[noreturn]] void RaiseNullDelegateTarget();
    }

    template<class Sig> class DelegateOf;

    // The typed Invoke of delegate types; no class record of its own: a type
    // derived from it registers as a subclass of MulticastDelegate.
    template<class R, class... A>
    class DelegateOf<R(A...)> : public System::MulticastDelegate
    {
    public:
        typedef DelegateOf Vu2RidHelperOf;
        typedef System::MulticastDelegate Vu2RidManagedBase;
        typedef R Signature(A...);
        typedef R (*Thunk)(System::Object*, A...);
        DelegateOf() = default;

        // Every listener in the order added; a listener's exception leaves
        // the later ones uncalled and reaches the caller.
        R Invoke(A... arguments)
        {
            if (__builtin_expect(m_InvocationList.array == nullptr, 1))
                return reinterpret_cast<Thunk>(const_cast<void*>(m_Thunk))(m_Target, arguments...);
            return InvokeList(arguments...);
        }

    private:
        R InvokeList(A... arguments)
        {
            System::Array* list = m_InvocationList.array;
            System::Delegate** listeners = list->Data<System::Delegate*>();
            uintptr_t last = list->m_Length - 1;
            for (uintptr_t i = 0; i < last; ++i)
                reinterpret_cast<Thunk>(const_cast<void*>(listeners[i]->m_Thunk))(listeners[i]->m_Target, arguments...);
            return reinterpret_cast<Thunk>(const_cast<void*>(listeners[last]->m_Thunk))(listeners[last]->m_Target, arguments...);
        }
    };

    namespace Detail
    {
        template<class D>
        void DescribeDelegate(ClassBuilder<D>& c)
        {
            c.template Method<&D::Invoke>("Invoke");
        }

        template<class Sig> struct FoldedSignature;
        template<class R, class... A>
        struct FoldedSignature<R(A...)>
        {
            typedef typename FoldValue<R>::type type(typename FoldValue<A>::type...);
        };
        template<class F> struct MethodSignature;
        template<class C, class R, class... A> struct MethodSignature<R (C::*)(A...)> { typedef R type(A...); typedef C Class; };
        template<class C, class R, class... A> struct MethodSignature<R (C::*)(A...) const> { typedef R type(A...); typedef const C Class; };
        template<class R, class... A> struct MethodSignature<R (*)(A...)> { typedef R type(A...); typedef void Class; };

        // NewDelegate's body for both overloads: target is void* (and null) for a static method.
        template<class D, auto M>
        D* NewDelegateOver(typename MethodSignature<decltype(M)>::Class* target)
        {
            typedef MethodSignature<decltype(M)> S;
            static_assert(std::is_same_v<typename FoldedSignature<typename S::type>::type,
                                         typename FoldedSignature<typename D::Signature>::type>,
                          "the method's parameters and result are not those of the delegate type's Invoke");
            Vu2RidMethod* method = MethodRecordOf<M>::s_Record;
            if (method == nullptr)
                RaiseUnregisteredDelegateMethod();
            System::Object* object = nullptr;
            if constexpr (!std::is_void_v<typename S::Class>)
            {
                if (target == nullptr)
                    RaiseNullDelegateTarget();
                if constexpr (std::is_base_of_v<System::Object, std::remove_const_t<typename S::Class>>)
                    object = const_cast<System::Object*>(static_cast<const System::Object*>(target));
                else
                    object = Vu2Rid::Box(*target);
            }
            typename D::Thunk thunk = &Function<decltype(M)>::template CallThunk<M>;
            return static_cast<D*>(NewDelegateObject(ClassOf<D>(), object, method, reinterpret_cast<const void*>(thunk)));
        }
    }

    // A delegate of type D over the registered method M, bound to target (an
    // instance method) or to nothing (a static one). The signature is checked
    // at compile time; an unregistered method raises ArgumentException.
    template<class D, auto M>
    D* NewDelegate(typename Detail::MethodSignature<decltype(M)>::Class* target)
        requires(!std::is_void_v<typename Detail::MethodSignature<decltype(M)>::Class>)
    {
        return Detail::NewDelegateOver<D, M>(target);
    }

    template<class D, auto M>
    D* NewDelegate()
        requires(std::is_void_v<typename Detail::MethodSignature<decltype(M)>::Class>)
    {
        return Detail::NewDelegateOver<D, M>(nullptr);
    }

    // Combine and Remove typed for a delegate type.
    template<class D>
    D* Combine(D* a, D* b) { return static_cast<D*>(System::Delegate::Combine(a, b)); }
    template<class D>
    D* Remove(D* source, D* value) { return static_cast<D*>(System::Delegate::Remove(source, value)); }
}

namespace System
{
    namespace Detail
    {
        template<class... T> struct FuncSignature;
        template<class R> struct FuncSignature<R> { typedef R type(); };
        template<class A, class R> struct FuncSignature<A, R> { typedef R type(A); };
        template<class A, class B, class R> struct FuncSignature<A, B, R> { typedef R type(A, B); };
        template<class A, class B, class C, class R> struct FuncSignature<A, B, C, R> { typedef R type(A, B, C); };
    }

    // The generic delegate types; each closed type in use is registered once
    // over its corlib definition ("Action`1", "Func`2", ...); Action<> is "Action".
    template<class... T>
    class Action : public Vu2Rid::DelegateOf<void(T...)>
    {
        VU2RID_CLASS(Action, Vu2Rid::DelegateOf<void(T...)>)
    };
    template<class... T>
    class Func : public Vu2Rid::DelegateOf<typename Detail::FuncSignature<T...>::type>
    {
        VU2RID_CLASS(Func, Vu2Rid::DelegateOf<typename Detail::FuncSignature<T...>::type>)
    };
    template<class T>
    class Predicate : public Vu2Rid::DelegateOf<bool(T)>
    {
        VU2RID_CLASS(Predicate, Vu2Rid::DelegateOf<bool(T)>)
    };
    template<class T>
    class Comparison : public Vu2Rid::DelegateOf<int32_t(T, T)>
    {
        VU2RID_CLASS(Comparison, Vu2Rid::DelegateOf<int32_t(T, T)>)
    };
    template<class... T> void Action<T...>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Action<T...>>&) {}
    template<class... T> void Func<T...>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Func<T...>>&) {}
    template<class T> void Predicate<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Predicate<T>>&) {}
    template<class T> void Comparison<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Comparison<T>>&) {}

    class UnhandledExceptionEventArgs : public Object
    {
        VU2RID_CLASS(UnhandledExceptionEventArgs, Object)
    public:
        Object* m_Exception;
        bool m_IsTerminating;
        Object* get_ExceptionObject() { return m_Exception; }
        bool get_IsTerminating() { return m_IsTerminating; }
    };

    class UnhandledExceptionEventHandler : public Vu2Rid::DelegateOf<void(Object*, UnhandledExceptionEventArgs*)>
    {
        VU2RID_CLASS(UnhandledExceptionEventHandler, Vu2Rid::DelegateOf<void(Object*, UnhandledExceptionEventArgs*)>)
    };

    // The one domain. UnhandledException runs, on the thread concerned, for
    // an exception leaving a finalizer or a thread's outermost invocation
    // that has no exception out slot; a throwing handler is logged.
    class AppDomain : public Object
    {
        VU2RID_CLASS(AppDomain, Object)
    public:
        UnhandledExceptionEventHandler* m_UnhandledException;

        static AppDomain* get_CurrentDomain();
        void add_UnhandledException(UnhandledExceptionEventHandler* handler);
        void remove_UnhandledException(UnhandledExceptionEventHandler* handler);
    };
}
