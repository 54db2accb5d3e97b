#pragma once
// System.Collections.Generic.Stack<T> and the non-generic
// System.Collections.Stack (a stack of objects): last in, first out, over a
// managed array. Pop and Peek of an empty stack raise InvalidOperationException.
//
// Every closed stack used is registered once:
//   Vu2Rid::RegisterGenericInstance<Stack<Foo*>>(Vu2Rid::StackDefinition(), {ClassOf<Foo>()});

#include <cstring>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace Vu2Rid
{
    Vu2RidClass* StackDefinition();
    [[noreturn]] void RaiseStackEmpty();
}

namespace System::Collections::Generic
{
    template<class T>
    class Stack : public Object
    {
        VU2RID_CLASS(Stack, Object)
    public:
        Vu2Rid::ArrayOf<T> _array;
        int32_t _size;
        int32_t _version;

        static Stack* New()
        {
            auto* stack = static_cast<Stack*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Stack>()));
            if (stack == nullptr)
                Vu2Rid::RaiseException("System", "NotSupportedException", "The stack type is not registered.");
            return stack;
        }

        int32_t get_Count() const { return _size; }
        void Push(T value)
        {
            if (static_cast<uintptr_t>(_size) == _array.Length())
            {
                Vu2Rid::ArrayOf<T> grown = Vu2Rid::ArrayOf<T>::New(_size == 0 ? 4 : static_cast<uintptr_t>(_size) * 2);
                if (_size > 0)
                    memcpy(static_cast<void*>(grown.array->template Data<T>()), _array.array->template Data<T>(), static_cast<size_t>(_size) * sizeof(T));
                _array = grown;
            }
            _array[static_cast<uintptr_t>(_size++)] = value;
            ++_version;
        }
        T Pop()
        {
            if (_size == 0)
                Vu2Rid::RaiseStackEmpty();
            T value = _array[static_cast<uintptr_t>(--_size)];
            _array[static_cast<uintptr_t>(_size)] = T{};
            ++_version;
            return value;
        }
        T Peek() const
        {
            if (_size == 0)
                Vu2Rid::RaiseStackEmpty();
            return _array[static_cast<uintptr_t>(_size - 1)];
        }
        void Clear()
        {
            if (_size > 0)
                memset(static_cast<void*>(_array.array->template Data<T>()), 0, static_cast<size_t>(_size) * sizeof(T));
            _size = 0;
            ++_version;
        }
        bool Contains(T value) const
        {
            for (int32_t i = 0; i < _size; ++i)
                if (Vu2Rid::EqualityOf<T>::Equals(_array[static_cast<uintptr_t>(i)], value))
                    return true;
            return false;
        }
    };

    template<class T>
    void Stack<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Stack<T>>& c)
    {
        c.template Field<&Stack<T>::_array>("_array", kVu2RidFieldPrivate);
        c.template Field<&Stack<T>::_size>("_size", kVu2RidFieldPrivate);
        c.template Field<&Stack<T>::_version>("_version", kVu2RidFieldPrivate);
        c.template Method<&Stack<T>::get_Count>("get_Count");
        c.template Method<&Stack<T>::Push>("Push");
        c.template Method<&Stack<T>::Pop>("Pop");
        c.template Method<&Stack<T>::Peek>("Peek");
        c.template Method<&Stack<T>::Clear>("Clear");
        c.template Method<&Stack<T>::Contains>("Contains");
    }
}

namespace System::Collections
{
    // The stack of objects; its base is the registered Stack<Object>.
    class Stack : public Generic::Stack<Object*>
    {
        VU2RID_CLASS(Stack, Generic::Stack<Object*>)
    public:
        static Stack* New();
    };
}
