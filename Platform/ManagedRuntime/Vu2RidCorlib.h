#pragma once
// The core library ("mscorlib.dll"): the classes the engine and script code
// look up by name. Registered by vu2rid_init before any other image.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace System
{
    // The System.Type object of a class.
    class Type : public Object
    {
        VU2RID_CLASS(Type, Object)
    public:
        Vu2RidClass* m_Class;
    };

    class Attribute : public Object
    {
        VU2RID_CLASS(Attribute, Object)
    };

    class Exception : public Object
    {
        VU2RID_CLASS(Exception, Object)
    public:
        String* m_Message;
        Exception* m_InnerException;
        String* m_StackTrace;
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

    namespace Security
    {
        VU2RID_CORLIB_EXCEPTION(SecurityException, SystemException)
    }
    namespace Collections::Generic
    {
        VU2RID_CORLIB_EXCEPTION(KeyNotFoundException, SystemException)
    }
    namespace Reflection
    {
        VU2RID_CORLIB_EXCEPTION(AmbiguousMatchException, SystemException)
        VU2RID_CORLIB_EXCEPTION(TargetException, SystemException)
    }
    namespace IO
    {
        VU2RID_CORLIB_EXCEPTION(IOException, SystemException)
        VU2RID_CORLIB_EXCEPTION(DirectoryNotFoundException, IOException)
    }

    class Delegate : public Object
    {
        VU2RID_CLASS(Delegate, Object)
    public:
        Object* m_Target;
        Vu2RidMethod* m_Method;
    };

    class MulticastDelegate : public Delegate
    {
        VU2RID_CLASS(MulticastDelegate, Delegate)
    public:
        Array* m_Delegates;   // null for a single delegate
    };

    // Interfaces are metadata: implementing classes name them with Implements<I>().
    class IDisposable : public Object
    {
        VU2RID_CLASS(IDisposable, Object)
    };

    namespace Collections
    {
        class IEnumerator : public Object
        {
            VU2RID_CLASS(IEnumerator, Object)
        };
        class IEnumerable : public Object
        {
            VU2RID_CLASS(IEnumerable, Object)
        };
    }
}

#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace Vu2Rid
{
    // Script-side helpers over the C interface.
    System::String* NewString(const char* utf8);
}
