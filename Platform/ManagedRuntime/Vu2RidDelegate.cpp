// Delegate creation, combination, removal and equality; the domain's
// unhandled-exception event.

#include <string>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    using System::Delegate;

    [[noreturn]] void RaiseArgument(const std::string& message)
    {
        Vu2Rid::RaiseByName("System", "ArgumentException", message.c_str());
    }

    System::Array* ListOf(Delegate* d)
    {
        return static_cast<System::MulticastDelegate*>(d)->m_InvocationList.array;
    }

    uintptr_t CountOf(Delegate* d)
    {
        System::Array* list = ListOf(d);
        return list != nullptr ? list->m_Length : 1;
    }

    Delegate* ListenerOf(Delegate* d, uintptr_t i)
    {
        System::Array* list = ListOf(d);
        return list != nullptr ? list->Data<Delegate*>()[i] : d;
    }

    bool SameListener(Delegate* a, Delegate* b) { return a->m_Target == b->m_Target && a->m_Method == b->m_Method; }

    // A delegate of klass over the single listeners listeners[0..count).
    Delegate* FromListeners(Vu2RidClass* klass, Delegate* const* listeners, uintptr_t count)
    {
        if (count == 0)
            return nullptr;
        if (count == 1)
            return listeners[0];
        auto list = Vu2Rid::ArrayOf<Delegate*>::New(count);
        for (uintptr_t i = 0; i < count; ++i)
            list[i] = listeners[i];
        Delegate* last = listeners[count - 1];
        auto* combined = static_cast<System::MulticastDelegate*>(
            Vu2Rid::Detail::NewDelegateObject(klass, last->m_Target, last->m_Method, last->m_Thunk));
        combined->m_InvocationList = list;
        return combined;
    }

    Vu2RidMethod* InvokeOf(Vu2RidClass* delegateClass)
    {
        for (Vu2RidClass* c = delegateClass; c != nullptr; c = c->parent)
            for (Vu2RidMethod* m : c->methods)
                if (m->name == "Invoke" && !m->isStatic)
                    return m;
        return nullptr;
    }

    // The method may stand behind a delegate of this Invoke: the same call
    // form, the same value types, reference parameters that take what Invoke
    // passes and a result that is what Invoke returns.
    bool Compatible(const Vu2RidMethod* invoke, const Vu2RidMethod* method)
    {
        if (invoke->callTag != method->callTag || invoke->parameters.size() != method->parameters.size())
            return false;
        for (size_t i = 0; i < invoke->parameters.size(); ++i)
        {
            Vu2RidClass* given = invoke->parameters[i]->klass;
            Vu2RidClass* wanted = method->parameters[i]->klass;
            if (given != wanted && (given->isValueType || wanted->isValueType || !vu2rid_class_is_subclass_of(given, wanted, true)))
                return false;
        }
        Vu2RidClass* returned = method->returnType->klass;
        Vu2RidClass* expected = invoke->returnType->klass;
        return returned == expected ||
               (!returned->isValueType && !expected->isValueType && vu2rid_class_is_subclass_of(returned, expected, true));
    }

    System::AppDomain* s_Domain;
}

namespace Vu2Rid
{
    namespace Detail
    {
        System::Delegate* NewDelegateObject(Vu2RidClass* klass, System::Object* target, Vu2RidMethod* method, const void* thunk)
        {
            auto* d = static_cast<Delegate*>(vu2rid_object_new(vu2rid_domain_get(), klass));
            if (d == nullptr)
                RaiseArgument("Type must derive from Delegate and be registered.");
            d->m_Target = target;
            d->m_Method = method;
            d->m_Thunk = thunk;
            return d;
        }

        void RaiseUnregisteredDelegateMethod() { RaiseArgument("The delegate's method is not registered."); }
        void RaiseNullDelegateTarget() { RaiseArgument("Delegate to an instance method cannot have null 'this'."); }
    }

    void ReportUnhandledException(Vu2RidException* exception)
    {
        // Read on the thread concerned (the finalizer thread too) while the
        // main thread may add or remove handlers: the field is published atomically.
        System::UnhandledExceptionEventHandler* handler =
            s_Domain != nullptr ? __atomic_load_n(&s_Domain->m_UnhandledException, __ATOMIC_ACQUIRE) : nullptr;
        if (handler == nullptr)
        {
            std::string message = "Unhandled managed exception: " + ToUTF8(exception != nullptr ? exception->ToString() : nullptr);
            ErrorString(message.c_str());
            return;
        }
        try
        {
            auto* args = static_cast<System::UnhandledExceptionEventArgs*>(
                NewObjectOfClass(ClassOf<System::UnhandledExceptionEventArgs>()));
            args->m_Exception = exception;
            args->m_IsTerminating = false;
            handler->Invoke(s_Domain, args);
        }
        catch (const ManagedException& e)
        {
            std::string message = "An UnhandledException handler threw: " + ToUTF8(e.Get()->ToString());
            ErrorString(message.c_str());
        }
    }
}

namespace System
{
    Reflection::MethodInfo* Delegate::get_Method() { return static_cast<Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(m_Method)); }

    bool Delegate::Equals(Object* other)
    {
        if (other == this)
            return true;
        if (other == nullptr || vu2rid_object_get_class(other) != vu2rid_object_get_class(this))
            return false;
        auto* d = static_cast<Delegate*>(other);
        uintptr_t count = CountOf(this);
        if (CountOf(d) != count)
            return false;
        for (uintptr_t i = 0; i < count; ++i)
            if (!SameListener(ListenerOf(this, i), ListenerOf(d, i)))
                return false;
        return true;
    }

    int32_t Delegate::GetHashCode()
    {
        uintptr_t mixed = reinterpret_cast<uintptr_t>(m_Method) * 31u + reinterpret_cast<uintptr_t>(m_Target);
        return static_cast<int32_t>(mixed ^ (mixed >> 32));
    }

    Vu2Rid::ArrayOf<Delegate*> Delegate::GetInvocationList()
    {
        uintptr_t count = CountOf(this);
        auto list = Vu2Rid::ArrayOf<Delegate*>::New(count);
        for (uintptr_t i = 0; i < count; ++i)
            list[i] = ListenerOf(this, i);
        return list;
    }

    Delegate* Delegate::Combine(Delegate* a, Delegate* b)
    {
        if (a == nullptr)
            return b;
        if (b == nullptr)
            return a;
        Vu2RidClass* klass = vu2rid_object_get_class(a);
        if (vu2rid_object_get_class(b) != klass)
            RaiseArgument("Delegates must be of the same type.");
        uintptr_t countA = CountOf(a), countB = CountOf(b);
        std::vector<Delegate*> listeners;
        listeners.reserve(countA + countB);
        for (uintptr_t i = 0; i < countA; ++i)
            listeners.push_back(ListenerOf(a, i));
        for (uintptr_t i = 0; i < countB; ++i)
            listeners.push_back(ListenerOf(b, i));
        return FromListeners(klass, listeners.data(), listeners.size());
    }

    Delegate* Delegate::Remove(Delegate* source, Delegate* value)
    {
        if (source == nullptr || value == nullptr)
            return source;
        uintptr_t count = CountOf(source), removed = CountOf(value);
        if (removed > count)
            return source;
        for (uintptr_t start = count - removed + 1; start-- > 0;)
        {
            bool matches = true;
            for (uintptr_t k = 0; k < removed && matches; ++k)
                matches = SameListener(ListenerOf(source, start + k), ListenerOf(value, k));
            if (!matches)
                continue;
            std::vector<Delegate*> left;
            for (uintptr_t i = 0; i < count; ++i)
                if (i < start || i >= start + removed)
                    left.push_back(ListenerOf(source, i));
            return FromListeners(vu2rid_object_get_class(source), left.data(), left.size());
        }
        return source;
    }

    Delegate* Delegate::CreateDelegate(Type* type, Object* target, Reflection::MethodInfo* method)
    {
        if (type == nullptr || method == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", type == nullptr ? "type" : "method");
        Vu2RidClass* klass = type->m_Class;
        Vu2RidMethod* invoke = InvokeOf(klass);
        if (invoke == nullptr || !vu2rid_class_is_subclass_of(klass, Vu2Rid::ClassOf<MulticastDelegate>(), false))
            RaiseArgument("Type must derive from Delegate.");
        Vu2RidMethod* m = method->m_Method;
        if (m->thunk == nullptr || !Compatible(invoke, m))
            RaiseArgument("Cannot bind to the target method because its signature differs from that of the delegate type.");
        if (!m->isStatic)
        {
            if (target == nullptr)
                Vu2Rid::Detail::RaiseNullDelegateTarget();
            if (!vu2rid_class_is_subclass_of(vu2rid_object_get_class(target), m->klass, true))
                RaiseArgument("The target is not an instance of the method's class " + Vu2Rid::FullTypeName(m->klass) + ".");
        }
        return Vu2Rid::Detail::NewDelegateObject(klass, m->isStatic ? nullptr : target, m, m->thunk);
    }

    Delegate* Delegate::CreateDelegate(Type* type, Object* target, String* method)
    {
        if (target == nullptr || method == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", target == nullptr ? "target" : "method");
        Vu2RidMethod* invoke = type != nullptr ? InvokeOf(type->m_Class) : nullptr;
        if (invoke == nullptr)
            RaiseArgument("Type must derive from Delegate.");
        std::string name = Vu2Rid::ToUTF8(method);
        for (Vu2RidClass* c = vu2rid_object_get_class(target); c != nullptr; c = c->parent)
            for (Vu2RidMethod* m : c->methods)
                if (m->name == name && !m->isStatic && m->thunk != nullptr && Compatible(invoke, m))
                    return CreateDelegate(type, target, static_cast<Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(m)));
        RaiseArgument("Cannot bind to the target method because its signature differs from that of the delegate type.");
    }

    AppDomain* AppDomain::get_CurrentDomain()
    {
        if (s_Domain == nullptr)
        {
            Vu2RidClass* klass = Vu2Rid::ClassOf<AppDomain>();
            s_Domain = static_cast<AppDomain*>(Vu2Rid::AllocateUncollectable(static_cast<size_t>(klass->instanceSize)));
            memcpy(static_cast<void*>(s_Domain), &klass->classWord, sizeof(void*));
        }
        return s_Domain;
    }

    void AppDomain::add_UnhandledException(UnhandledExceptionEventHandler* handler)
    {
        __atomic_store_n(&m_UnhandledException, Vu2Rid::Combine(m_UnhandledException, handler), __ATOMIC_RELEASE);
    }

    void AppDomain::remove_UnhandledException(UnhandledExceptionEventHandler* handler)
    {
        __atomic_store_n(&m_UnhandledException, Vu2Rid::Remove(m_UnhandledException, handler), __ATOMIC_RELEASE);
    }
}
