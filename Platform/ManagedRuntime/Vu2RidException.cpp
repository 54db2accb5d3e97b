// System.Exception's body, System.Object's defaults and the runtime's own
// raise helpers.

#include <string>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace
{
    std::string FullName(Vu2RidClass* klass)
    {
        char* name = vu2rid_type_get_name(vu2rid_class_get_type(klass));
        std::string text = name != nullptr ? name : "";
        vu2rid_free(name);
        return text;
    }

    System::String* NewString(const std::string& text)
    {
        return vu2rid_string_new_len(text.data(), static_cast<uint32_t>(text.size()));
    }
}

namespace System
{
    String* Object::ToString() { return NewString(FullName(vu2rid_object_get_class(this))); }
    bool Object::Equals(Object* other) { return other == this; }
    int32_t Object::GetHashCode()
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(this) >> 4;
        return static_cast<int32_t>(address ^ (address >> 32));
    }
    Type* Object::GetType() { return Vu2Rid::TypeOfClass(vu2rid_object_get_class(this)); }

    void Exception::Ctor() { m_HResult = kDefaultHResult; }
    void Exception::Ctor(String* message)
    {
        Ctor();
        m_Message = message;
    }
    void Exception::Ctor(String* message, Exception* innerException)
    {
        Ctor(message);
        m_InnerException = innerException;
    }

    String* Exception::get_Message()
    {
        if (m_Message != nullptr)
            return m_Message;
        return NewString("Exception of type '" + FullName(vu2rid_object_get_class(this)) + "' was thrown.");
    }

    String* Exception::ToString()
    {
        std::string text = FullName(vu2rid_object_get_class(this));
        std::string message = Vu2Rid::ToUTF8(get_Message());
        if (!message.empty())
            text += ": " + message;
        if (m_InnerException != nullptr)
            text += " ---> " + Vu2Rid::ToUTF8(m_InnerException->ToString());
        if (m_StackTrace != nullptr && m_StackTrace->m_Length > 0)
            text += "\n" + Vu2Rid::ToUTF8(m_StackTrace);
        return NewString(text);
    }
}

namespace Vu2Rid
{
    void RaiseIndexOutOfRange(System::Array* array)
    {
        if (array == nullptr)
            RaiseNullReference();
        RaiseByName("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    }

    namespace Detail
    {
        void RaiseInvalidCast(System::Object* object, Vu2RidClass* target)
        {
            std::string message = "Unable to cast object of type '" + FullName(vu2rid_object_get_class(object)) + "' to type '" +
                                  FullName(target) + "'.";
            RaiseByName("System", "InvalidCastException", message.c_str());
        }

        void RaiseCannotCreate(Vu2RidClass* klass)
        {
            std::string message = "Cannot create an instance of '" + FullName(klass) + "': it is not a registered concrete class.";
            RaiseByName("System", "MissingMethodException", message.c_str());
        }
    }
}
