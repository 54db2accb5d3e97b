// System.Exception's body, System.Object's defaults and the runtime's own
// raise helpers.

#include <string>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace System
{
    String* Object::ToString() { return Vu2Rid::NewString(Vu2Rid::FullTypeName(vu2rid_object_get_class(this))); }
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
        return Vu2Rid::NewString("Exception of type '" + Vu2Rid::FullTypeName(vu2rid_object_get_class(this)) + "' was thrown.");
    }

    String* Exception::ToString()
    {
        std::string text = Vu2Rid::FullTypeName(vu2rid_object_get_class(this));
        std::string message = Vu2Rid::ToUTF8(get_Message());
        if (!message.empty())
            text.append(": ").append(message);
        if (m_InnerException != nullptr)
            text.append(" ---> ").append(Vu2Rid::ToUTF8(m_InnerException->ToString()));
        if (m_StackTrace != nullptr && m_StackTrace->m_Length > 0)
            text.append("\n").append(Vu2Rid::ToUTF8(m_StackTrace));
        return Vu2Rid::NewString(text);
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
            std::string message = "Unable to cast object of type '" + Vu2Rid::FullTypeName(vu2rid_object_get_class(object)) + "' to type '" +
                                  Vu2Rid::FullTypeName(target) + "'.";
            RaiseByName("System", "InvalidCastException", message.c_str());
        }

        void RaiseCannotCreate(Vu2RidClass* klass)
        {
            std::string message = "Cannot create an instance of '" + Vu2Rid::FullTypeName(klass) + "': it is not a registered concrete class.";
            RaiseByName("System", "MissingMethodException", message.c_str());
        }
    }
}
