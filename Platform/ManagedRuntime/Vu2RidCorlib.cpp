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
VU2RID_DESCRIBE(System::Type) { c.Field<&Self::m_Class>("_impl", kVu2RidFieldPrivate); }
VU2RID_DESCRIBE(System::Attribute) {}
VU2RID_DESCRIBE(System::Exception)
{
    c.Field<&Self::m_Message>("_message", kVu2RidFieldPrivate);
    c.Field<&Self::m_InnerException>("_innerException", kVu2RidFieldPrivate);
    c.Field<&Self::m_StackTrace>("_stackTraceString", kVu2RidFieldPrivate);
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
}
VU2RID_DESCRIBE(System::MulticastDelegate) { c.Field<&Self::m_Delegates>("delegates", kVu2RidFieldPrivate); }
VU2RID_DESCRIBE(System::IDisposable) { c.Abstract<void()>("Dispose"); }
VU2RID_DESCRIBE(System::Collections::IEnumerator)
{
    c.Abstract<bool()>("MoveNext");
    c.Abstract<System::Object*()>("get_Current");
    c.Abstract<void()>("Reset");
}
VU2RID_DESCRIBE(System::Collections::IEnumerable) { c.Abstract<System::Object*()>("GetEnumerator"); }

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
        }
        FinishClass(object);
        object->byvalType.elementType = kVu2RidTypeObject;

        Vu2RidClass* valueType = RegisterRoot<System::ValueType>(corlib, "ValueType", object, true);
        FinishClass(valueType);
        Vu2RidClass* enumClass = RegisterRoot<System::Enum>(corlib, "Enum", valueType, true);
        FinishClass(enumClass);

        Vu2RidClass* voidClass = ClassOf<void>();
        BeginClass(voidClass, corlib, "System", "Void", valueType, kValueClass, kVu2RidObjectHeaderSize, 0, nullptr, false);
        FinishClass(voidClass);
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
        FinishClass(array);

        Vu2RidClass* string = RegisterClass<System::String>(corlib, "System", "String");
        string->isString = true;
        string->flags |= kVu2RidTypeSealed;
        string->byvalType.elementType = kVu2RidTypeString;
        RegisterClass<System::Type>(corlib, "System", "Type");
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

        RegisterClass<System::Delegate>(corlib, "System", "Delegate")->isAbstract = true;
        RegisterClass<System::MulticastDelegate>(corlib, "System", "MulticastDelegate")->isAbstract = true;

        RegisterInterface<System::IDisposable>(corlib, "System", "IDisposable");
        RegisterInterface<System::Collections::IEnumerator>(corlib, "System.Collections", "IEnumerator");
        RegisterInterface<System::Collections::IEnumerable>(corlib, "System.Collections", "IEnumerable");

        s_ListDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "List`1", object);
        RegisterClassLibrary(corlib);
    }
}
