#pragma once
// The core library ("mscorlib.dll"): the classes the engine and script code
// look up by name. Registered by vu2rid_init before any other image.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace System
{
    // UTF-16 text, NUL-terminated after its length.
    class String : public Object
    {
        VU2RID_CLASS(String, Object)
    public:
        int32_t m_Length;
        char16_t m_FirstChar;
    };

    class Attribute : public Object
    {
        VU2RID_CLASS(Attribute, Object)
    };

    // Raised exceptions carry the frames of the runtime's invocations that
    // were active at the throw, as text ("  at NS.Type.Method (System.Int32)",
    // innermost first).
    class Exception : public Object
    {
        VU2RID_CLASS(Exception, Object)
    public:
        static constexpr int32_t kDefaultHResult = static_cast<int32_t>(0x80131500u);

        String* m_Message;
        Exception* m_InnerException;
        String* m_StackTrace;
        int32_t m_HResult;

        void Ctor();
        void Ctor(String* message);
        void Ctor(String* message, Exception* innerException);
        virtual String* get_Message();
        Exception* get_InnerException() { return m_InnerException; }
        String* get_StackTrace() { return m_StackTrace; }
        int32_t get_HResult() { return m_HResult; }
        // "FullTypeName: Message", then " ---> " and the inner exception's
        // text, then the stack text on a line of its own.
        String* ToString() override;
    };

#define VU2RID_CORLIB_EXCEPTION(Name, Base) \
    class Name : public Base                \
    {                                       \
        VU2RID_CLASS(Name, Base)            \
    };
    VU2RID_CORLIB_EXCEPTION(SystemException, Exception)
    VU2RID_CORLIB_EXCEPTION(ArgumentException, SystemException)
    VU2RID_CORLIB_EXCEPTION(ArgumentNullException, ArgumentException)
    VU2RID_CORLIB_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
    VU2RID_CORLIB_EXCEPTION(NullReferenceException, SystemException)
    VU2RID_CORLIB_EXCEPTION(InvalidOperationException, SystemException)
    VU2RID_CORLIB_EXCEPTION(IndexOutOfRangeException, SystemException)
    VU2RID_CORLIB_EXCEPTION(InvalidCastException, SystemException)
    VU2RID_CORLIB_EXCEPTION(NotSupportedException, SystemException)
    VU2RID_CORLIB_EXCEPTION(NotImplementedException, SystemException)
    VU2RID_CORLIB_EXCEPTION(MissingMethodException, SystemException)
    VU2RID_CORLIB_EXCEPTION(OutOfMemoryException, SystemException)

    namespace Reflection
    {
        VU2RID_CORLIB_EXCEPTION(AmbiguousMatchException, SystemException)
        VU2RID_CORLIB_EXCEPTION(TargetException, SystemException)
    }

    namespace Security
    {
        VU2RID_CORLIB_EXCEPTION(SecurityException, SystemException)
    }

    // Interfaces are records whose methods are InterfaceMethod descriptors;
    // implementing classes name them with Implements<I>() and callers go
    // through Vu2Rid::AsInterface<I>(object).
    class IDisposable : public Object
    {
        VU2RID_CLASS(IDisposable, Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> Dispose{"Dispose", 0};
    };

    namespace Collections
    {
        class IEnumerator : public Object
        {
            VU2RID_CLASS(IEnumerator, Object)
        public:
            static constexpr Vu2Rid::InterfaceMethod<bool()> MoveNext{"MoveNext", 0};
            static constexpr Vu2Rid::InterfaceMethod<Object*()> get_Current{"get_Current", 1};
            static constexpr Vu2Rid::InterfaceMethod<void()> Reset{"Reset", 2};
        };
        class IEnumerable : public Object
        {
            VU2RID_CLASS(IEnumerable, Object)
        public:
            static constexpr Vu2Rid::InterfaceMethod<IEnumerator*()> GetEnumerator{"GetEnumerator", 0};
        };

        namespace Generic
        {
            // Backing array at byte 16, count at 24, version at 28; the empty
            // array is the first declared field (static), the backing array the second.
            template<class T>
            class List : public Object
            {
                VU2RID_CLASS(List, Object)
            public:
                static inline System::Array* s_EmptyArray = nullptr;
                Vu2Rid::ArrayOf<T> _items;
                int32_t _size;
                int32_t _version;

                void Ctor() { _items = Vu2Rid::ArrayOf<T>::New(0); }
                int32_t get_Count() const { return _size; }
                void Add(T value)
                {
                    if (static_cast<uintptr_t>(_size) == _items.Length())
                    {
                        Vu2Rid::ArrayOf<T> grown = Vu2Rid::ArrayOf<T>::New(_size == 0 ? 4 : _size * 2);
                        for (int32_t i = 0; i < _size; ++i)
                            grown[i] = _items[i];
                        _items = grown;
                    }
                    _items[_size++] = value;
                    ++_version;
                }
                T get_Item(int32_t index) const
                {
                    if (index < 0 || index >= _size)
                        Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Index was out of range.");
                    return _items[index];
                }
            };

            template<class T>
            void List<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<List<T>>& c)
            {
                c.template StaticField<&List<T>::s_EmptyArray>("_emptyArray", kVu2RidFieldPrivate);
                c.template Field<&List<T>::_items>("_items", kVu2RidFieldPrivate);
                c.template Field<&List<T>::_size>("_size", kVu2RidFieldPrivate);
                c.template Field<&List<T>::_version>("_version", kVu2RidFieldPrivate);
                c.template Constructor<&List<T>::Ctor>();
                c.template Method<&List<T>::get_Count>("get_Count");
                c.template Method<&List<T>::Add>("Add");
                c.template Method<&List<T>::get_Item>("get_Item");
            }
        }
    }
}

#include "Platform/ManagedRuntime/Vu2RidIterator.h"

namespace Vu2Rid
{
    // The open "List`1" of the core library, for registering closed lists:
    //   Vu2Rid::RegisterGenericInstance<System::Collections::Generic::List<int32_t>>(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
    Vu2RidClass* ListDefinition();

    // Script-side helpers over the C interface.
    System::String* NewString(const char* utf8);
}
