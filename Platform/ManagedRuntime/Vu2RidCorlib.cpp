// Registration of the core library.

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace
{
    Vu2RidClass* s_ListDefinition;

    // Corlib roots that have no VU2RID_CLASS line of their own.
    template<class T>
    Vu2RidClass* RegisterRoot(Vu2RidImage* image, const char* name, Vu2RidClass* parent, bool isAbstract)
    {
        Vu2RidClass* klass = Vu2Rid::ClassOf<T>();
        bool hasInitialisers = false;
        const void* word = Vu2Rid::Detail::CaptureClassWord<T>(hasInitialisers);
        Vu2Rid::Detail::BeginClass(klass, image, "System", name, parent, Vu2Rid::Detail::kReferenceClass, sizeof(T), 0, word, isAbstract);
        klass->runtimeLayout = true;
        return klass;
    }

    template<class V>
    void RegisterPrimitive(Vu2RidImage* image, const char* name, int elementType)
    {
        Vu2RidClass* klass = Vu2Rid::RegisterValueType<V>(image, "System", name);
        if (klass != nullptr)
        {
            klass->byvalType.elementType = elementType;
            // A primitive's box holds its value in one field, as the metadata has it.
            Vu2Rid::Detail::AddField(klass, "m_value", &klass->byvalType, kVu2RidFieldPrivate, 0, nullptr);
        }
    }
}

VU2RID_DESCRIBE(System::String)
{
    c.Field<&Self::m_Length>("m_stringLength", kVu2RidFieldPrivate);
    c.Field<&Self::m_FirstChar>("m_firstChar", kVu2RidFieldPrivate);
}
VU2RID_DESCRIBE(System::Type)
{
    c.Field<&Self::m_Class>("_impl", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_Name);
    VU2RID_METHOD(get_Namespace);
    VU2RID_METHOD(get_FullName);
    VU2RID_METHOD(get_AssemblyQualifiedName);
    VU2RID_METHOD(get_BaseType);
    VU2RID_METHOD(get_IsPrimitive);
    VU2RID_METHOD(get_IsValueType);
    VU2RID_METHOD(IsAssignableFrom);
    VU2RID_METHOD(MakeGenericType);
    c.Method<static_cast<System::Reflection::MethodInfo* (Self::*)(System::String*, int32_t, System::Object*, Vu2Rid::ArrayOf<Type*>,
                                                                   System::Object*)>(&Self::GetMethod)>("GetMethod");
    VU2RID_METHOD(GetConstructor);
    VU2RID_METHOD(GetField);
    VU2RID_METHOD(InvokeMember);
    c.Method<static_cast<Vu2Rid::ArrayOf<System::Object*> (Self::*)(bool)>(&Self::GetCustomAttributes)>("GetCustomAttributes");
    c.Method<static_cast<System::Type* (*)(System::String*)>(&Self::GetType)>("GetType");
    VU2RID_VIRTUAL(ToString);
}
VU2RID_DESCRIBE(System::Reflection::MethodBase)
{
    c.Field<&Self::m_Method>("mhandle", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_Name);
    VU2RID_METHOD(GetParameters);
    c.Method<static_cast<System::Object* (Self::*)(System::Object*, Vu2Rid::ArrayOf<System::Object*>)>(&Self::Invoke)>("Invoke");
}
VU2RID_DESCRIBE(System::Reflection::MethodInfo) { VU2RID_METHOD(get_ReturnType); }
VU2RID_DESCRIBE(System::Reflection::ConstructorInfo) {}
VU2RID_DESCRIBE(System::Reflection::FieldInfo)
{
    c.Field<&Self::m_Field>("fhandle", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_Name);
    VU2RID_METHOD(GetCustomAttributes);
}
VU2RID_DESCRIBE(System::Reflection::ParameterInfo)
{
    c.Field<&Self::m_ParameterType>("ClassImpl", kVu2RidFieldPrivate);
    c.Field<&Self::m_Member>("MemberImpl", kVu2RidFieldPrivate);
    c.Field<&Self::m_Position>("PositionImpl", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_ParameterType);
    VU2RID_METHOD(GetCustomAttributes);
}
VU2RID_DESCRIBE(System::Activator) { VU2RID_METHOD(CreateInstance); }
VU2RID_DESCRIBE(System::Diagnostics::StackFrame) { c.Field<&Self::m_Method>("methodBase", kVu2RidFieldPrivate); }
VU2RID_DESCRIBE(System::Diagnostics::StackTrace)
{
    c.Field<&Self::m_Frames>("frames", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_FrameCount);
    VU2RID_METHOD(GetFrame);
    VU2RID_VIRTUAL(ToString);
}
VU2RID_DESCRIBE(System::Attribute) {}
VU2RID_DESCRIBE(System::Exception)
{
    c.Field<&Self::m_Message>("_message", kVu2RidFieldPrivate);
    c.Field<&Self::m_InnerException>("_innerException", kVu2RidFieldPrivate);
    c.Field<&Self::m_StackTrace>("_stackTraceString", kVu2RidFieldPrivate);
    c.Field<&Self::m_HResult>("_HResult", kVu2RidFieldPrivate);
    c.Method<static_cast<void (Self::*)()>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(System::String*, Exception*)>(&Self::Ctor)>(".ctor");
    VU2RID_VIRTUAL(get_Message);
    VU2RID_METHOD(get_InnerException);
    VU2RID_METHOD(get_StackTrace);
    VU2RID_METHOD(get_HResult);
    VU2RID_VIRTUAL(ToString);
}
VU2RID_DESCRIBE(System::SystemException) {}
VU2RID_DESCRIBE(System::ArgumentException) { c.Field<&Self::m_ParamName>("m_paramName", kVu2RidFieldPrivate); }
VU2RID_DESCRIBE(System::ArgumentNullException) {}
VU2RID_DESCRIBE(System::ArgumentOutOfRangeException) {}
VU2RID_DESCRIBE(System::NullReferenceException) {}
VU2RID_DESCRIBE(System::InvalidOperationException) {}
VU2RID_DESCRIBE(System::IndexOutOfRangeException) {}
VU2RID_DESCRIBE(System::InvalidCastException) {}
VU2RID_DESCRIBE(System::NotSupportedException) {}
VU2RID_DESCRIBE(System::NotImplementedException) {}
VU2RID_DESCRIBE(System::MissingMethodException) {}
VU2RID_DESCRIBE(System::OutOfMemoryException) {}
VU2RID_DESCRIBE(System::Security::SecurityException) {}
VU2RID_DESCRIBE(System::FormatException) {}
VU2RID_DESCRIBE(System::UnauthorizedAccessException) {}
VU2RID_DESCRIBE(System::Collections::Generic::KeyNotFoundException) {}
VU2RID_DESCRIBE(System::Reflection::AmbiguousMatchException) {}
VU2RID_DESCRIBE(System::Reflection::TargetException) {}
VU2RID_DESCRIBE(System::IO::IOException) {}
VU2RID_DESCRIBE(System::IO::DirectoryNotFoundException) {}
VU2RID_DESCRIBE(System::Delegate)
{
    c.Field<&Self::m_Target>("m_target", kVu2RidFieldPrivate);
    c.Field<&Self::m_Method>("method", kVu2RidFieldPrivate);
    c.Field<&Self::m_Thunk>("method_ptr", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_Target);
    VU2RID_METHOD(get_Method);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_METHOD(GetInvocationList);
    VU2RID_METHOD(Combine);
    VU2RID_METHOD(Remove);
    c.Method<static_cast<System::Delegate* (*)(System::Type*, System::Object*, System::Reflection::MethodInfo*)>(&Self::CreateDelegate)>("CreateDelegate");
    c.Method<static_cast<System::Delegate* (*)(System::Type*, System::Object*, System::String*)>(&Self::CreateDelegate)>("CreateDelegate");
}
VU2RID_DESCRIBE(System::MulticastDelegate) { c.Field<&Self::m_InvocationList>("delegates", kVu2RidFieldPrivate); }
VU2RID_DESCRIBE(System::UnhandledExceptionEventArgs)
{
    c.Field<&Self::m_Exception>("exception", kVu2RidFieldPrivate);
    c.Field<&Self::m_IsTerminating>("isTerminating", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_ExceptionObject);
}
VU2RID_DESCRIBE(System::UnhandledExceptionEventHandler) {}
VU2RID_DESCRIBE(System::AppDomain)
{
    c.Field<&Self::m_UnhandledException>("UnhandledException", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_CurrentDomain);
    VU2RID_METHOD(add_UnhandledException);
    VU2RID_METHOD(remove_UnhandledException);
}
VU2RID_DESCRIBE(System::IDisposable) { c.Abstract(Dispose); }
VU2RID_DESCRIBE(System::Collections::IEnumerator)
{
    c.Abstract(MoveNext);
    c.Abstract(get_Current);
    c.Abstract(Reset);
}
VU2RID_DESCRIBE(System::Collections::IEnumerable) { c.Abstract(GetEnumerator); }

namespace Vu2Rid
{
    Vu2RidClass* ListDefinition() { return s_ListDefinition; }

    void RegisterCorlib()
    {
        using namespace Detail;
        Vu2RidImage* corlib = vu2rid_get_corlib();

        Vu2RidClass* object = RegisterRoot<System::Object>(corlib, "Object", nullptr, false);
        {
            ClassBuilder<System::Object> c(object);
            c.Constructor<&System::Object::Ctor>();
            c.Virtual<&System::Object::Finalize>("Finalize");
            c.Virtual<&System::Object::ToString>("ToString");
            c.Virtual<&System::Object::Equals>("Equals");
            c.Virtual<&System::Object::GetHashCode>("GetHashCode");
            c.Method<&System::Object::GetType>("GetType");
        }
        FinishClass(object, alignof(System::Object));
        object->byvalType.elementType = kVu2RidTypeObject;

        Vu2RidClass* valueType = RegisterRoot<System::ValueType>(corlib, "ValueType", object, true);
        FinishClass(valueType, alignof(System::ValueType));
        Vu2RidClass* enumClass = RegisterRoot<System::Enum>(corlib, "Enum", valueType, true);
        FinishClass(enumClass, alignof(System::Enum));

        Vu2RidClass* voidClass = ClassOf<void>();
        BeginClass(voidClass, corlib, "System", "Void", valueType, kValueClass, kVu2RidObjectHeaderSize, 0, nullptr, false);
        FinishClass(voidClass, 1);
        voidClass->byvalType.elementType = kVu2RidTypeVoid;

        RegisterPrimitive<bool>(corlib, "Boolean", kVu2RidTypeBoolean);
        RegisterPrimitive<char16_t>(corlib, "Char", kVu2RidTypeChar);
        RegisterPrimitive<int8_t>(corlib, "SByte", kVu2RidTypeI1);
        RegisterPrimitive<uint8_t>(corlib, "Byte", kVu2RidTypeU1);
        RegisterPrimitive<int16_t>(corlib, "Int16", kVu2RidTypeI2);
        RegisterPrimitive<uint16_t>(corlib, "UInt16", kVu2RidTypeU2);
        RegisterPrimitive<int32_t>(corlib, "Int32", kVu2RidTypeI4);
        RegisterPrimitive<uint32_t>(corlib, "UInt32", kVu2RidTypeU4);
        RegisterPrimitive<int64_t>(corlib, "Int64", kVu2RidTypeI8);
        RegisterPrimitive<uint64_t>(corlib, "UInt64", kVu2RidTypeU8);
        RegisterPrimitive<float>(corlib, "Single", kVu2RidTypeR4);
        RegisterPrimitive<double>(corlib, "Double", kVu2RidTypeR8);
        RegisterPrimitive<void*>(corlib, "IntPtr", kVu2RidTypeI);

        Vu2RidClass* array = RegisterRoot<System::Array>(corlib, "Array", object, true);
        FinishClass(array, alignof(System::Array));

        Vu2RidClass* string = RegisterClass<System::String>(corlib, "System", "String");
        string->isString = true;
        string->flags |= kVu2RidTypeSealed;
        string->byvalType.elementType = kVu2RidTypeString;
        RegisterClass<System::Attribute>(corlib, "System", "Attribute")->isAbstract = true;

        RegisterClass<System::Exception>(corlib, "System", "Exception");
        RegisterClass<System::SystemException>(corlib, "System", "SystemException");
        RegisterClass<System::ArgumentException>(corlib, "System", "ArgumentException");
        RegisterClass<System::ArgumentNullException>(corlib, "System", "ArgumentNullException");
        RegisterClass<System::ArgumentOutOfRangeException>(corlib, "System", "ArgumentOutOfRangeException");
        RegisterClass<System::NullReferenceException>(corlib, "System", "NullReferenceException");
        RegisterClass<System::InvalidOperationException>(corlib, "System", "InvalidOperationException");
        RegisterClass<System::IndexOutOfRangeException>(corlib, "System", "IndexOutOfRangeException");
        RegisterClass<System::InvalidCastException>(corlib, "System", "InvalidCastException");
        RegisterClass<System::NotSupportedException>(corlib, "System", "NotSupportedException");
        RegisterClass<System::NotImplementedException>(corlib, "System", "NotImplementedException");
        RegisterClass<System::MissingMethodException>(corlib, "System", "MissingMethodException");
        RegisterClass<System::OutOfMemoryException>(corlib, "System", "OutOfMemoryException");
        RegisterClass<System::Security::SecurityException>(corlib, "System.Security", "SecurityException");
        RegisterClass<System::FormatException>(corlib, "System", "FormatException");
        RegisterClass<System::UnauthorizedAccessException>(corlib, "System", "UnauthorizedAccessException");
        RegisterClass<System::Collections::Generic::KeyNotFoundException>(corlib, "System.Collections.Generic", "KeyNotFoundException");
        RegisterClass<System::Reflection::AmbiguousMatchException>(corlib, "System.Reflection", "AmbiguousMatchException");
        RegisterClass<System::Reflection::TargetException>(corlib, "System.Reflection", "TargetException");
        RegisterClass<System::IO::IOException>(corlib, "System.IO", "IOException");
        RegisterClass<System::IO::DirectoryNotFoundException>(corlib, "System.IO", "DirectoryNotFoundException");

        RegisterClass<System::Type>(corlib, "System", "Type");
        RegisterClass<System::Reflection::ParameterInfo>(corlib, "System.Reflection", "ParameterInfo");
        RegisterClass<System::Reflection::MethodBase>(corlib, "System.Reflection", "MethodBase")->isAbstract = true;
        RegisterClass<System::Reflection::MethodInfo>(corlib, "System.Reflection", "MethodInfo");
        RegisterClass<System::Reflection::ConstructorInfo>(corlib, "System.Reflection", "ConstructorInfo");
        RegisterClass<System::Reflection::FieldInfo>(corlib, "System.Reflection", "FieldInfo");
        RegisterClass<System::Activator>(corlib, "System", "Activator");
        RegisterClass<System::Diagnostics::StackFrame>(corlib, "System.Diagnostics", "StackFrame");
        RegisterClass<System::Diagnostics::StackTrace>(corlib, "System.Diagnostics", "StackTrace");

        RegisterClass<System::Delegate>(corlib, "System", "Delegate")->isAbstract = true;
        RegisterClass<System::MulticastDelegate>(corlib, "System", "MulticastDelegate")->isAbstract = true;
        Vu2RidClass* multicast = ClassOf<System::MulticastDelegate>();
        RegisterClass<System::Action<>>(corlib, "System", "Action");
        for (const char* name : {"Action`1", "Action`2", "Action`3", "Func`1", "Func`2", "Func`3", "Func`4", "Predicate`1", "Comparison`1"})
            RegisterGenericDefinition(corlib, "System", name, multicast);
        RegisterClass<System::UnhandledExceptionEventArgs>(corlib, "System", "UnhandledExceptionEventArgs");
        RegisterClass<System::UnhandledExceptionEventHandler>(corlib, "System", "UnhandledExceptionEventHandler");
        RegisterClass<System::AppDomain>(corlib, "System", "AppDomain");
        System::AppDomain::get_CurrentDomain();

        RegisterInterface<System::IDisposable>(corlib, "System", "IDisposable");
        RegisterInterface<System::Collections::IEnumerator>(corlib, "System.Collections", "IEnumerator");
        RegisterInterface<System::Collections::IEnumerable>(corlib, "System.Collections", "IEnumerable");
        RegisterClass<IteratorEnumerator>(corlib, "System.Runtime.CompilerServices", "IteratorEnumerator")->flags |= kVu2RidTypeSealed;

        s_ListDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "List`1", object);
        RegisterClassLibrary(corlib);
    }
}
