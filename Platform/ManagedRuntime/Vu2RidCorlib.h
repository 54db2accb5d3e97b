#pragma once
// The core library ("mscorlib.dll"): the classes the engine and script code
// look up by name. Registered by vu2rid_init before any other image.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace System
{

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
    // ParamName: the parameter that the caller got wrong, or null.
    class ArgumentException : public SystemException
    {
        VU2RID_CLASS(ArgumentException, SystemException)
    public:
        String* m_ParamName;
        String* get_ParamName() { return m_ParamName; }
    };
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
    VU2RID_CORLIB_EXCEPTION(FormatException, SystemException)
    VU2RID_CORLIB_EXCEPTION(UnauthorizedAccessException, SystemException)

    namespace Reflection
    {
        VU2RID_CORLIB_EXCEPTION(AmbiguousMatchException, SystemException)
        VU2RID_CORLIB_EXCEPTION(TargetException, SystemException)
    }

    namespace Security
    {
        VU2RID_CORLIB_EXCEPTION(SecurityException, SystemException)
    }
    namespace Collections::Generic
    {
        VU2RID_CORLIB_EXCEPTION(KeyNotFoundException, SystemException)
    }
    namespace IO
    {
        VU2RID_CORLIB_EXCEPTION(IOException, SystemException)
        VU2RID_CORLIB_EXCEPTION(DirectoryNotFoundException, IOException)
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
    }
}

#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Platform/ManagedRuntime/Vu2RidIterator.h"

namespace Vu2Rid
{
    // Script-side helpers over the C interface.
    System::String* NewString(const char* utf8);
}
