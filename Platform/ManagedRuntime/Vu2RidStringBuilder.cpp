// StringBuilder over a managed char array.

#include "Platform/ManagedRuntime/Vu2RidStringBuilder.h"

#include <cstring>

namespace System::Text
{
    StringBuilder* StringBuilder::New(int32_t capacity)
    {
        auto* builder = static_cast<StringBuilder*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<StringBuilder>()));
        builder->Ctor(capacity);
        return builder;
    }

    void StringBuilder::Ctor(int32_t capacity)
    {
        if (capacity < 0)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Capacity must be positive.");
        m_Chars = Vu2Rid::ArrayOf<char16_t>::New(static_cast<uintptr_t>(capacity));
        m_Length = 0;
    }

    void StringBuilder::set_Length(int32_t length)
    {
        if (length < 0)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Length cannot be less than zero.");
        if (length > m_Length)
        {
            std::u16string padding(static_cast<size_t>(length - m_Length), u'\0');
            Append(padding.data(), static_cast<int32_t>(padding.size()));
            return;
        }
        m_Length = length;
    }

    StringBuilder* StringBuilder::Append(const char16_t* text, int32_t length)
    {
        if (length <= 0)
            return this;
        if (length > INT32_MAX - m_Length)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "capacity was less than the current size.");
        int32_t needed = m_Length + length;
        if (static_cast<uintptr_t>(needed) > m_Chars.Length())
        {
            int64_t capacity = m_Chars.Length() < 8 ? 16 : static_cast<int64_t>(m_Chars.Length()) * 2;
            if (capacity < needed)
                capacity = needed;
            Vu2Rid::ArrayOf<char16_t> grown = Vu2Rid::ArrayOf<char16_t>::New(static_cast<uintptr_t>(capacity));
            if (m_Length > 0)
                memcpy(grown.array->Data<char16_t>(), m_Chars.array->Data<char16_t>(), static_cast<size_t>(m_Length) * sizeof(char16_t));
            m_Chars = grown;
        }
        memcpy(m_Chars.array->Data<char16_t>() + m_Length, text, static_cast<size_t>(length) * sizeof(char16_t));
        m_Length = needed;
        return this;
    }

    StringBuilder* StringBuilder::Append(String* text) { return text != nullptr ? Append(text->Chars(), text->m_Length) : this; }
    StringBuilder* StringBuilder::Append(char16_t c) { return Append(&c, 1); }

    StringBuilder* StringBuilder::Clear()
    {
        m_Length = 0;
        return this;
    }

    String* StringBuilder::ToString() const
    {
        return String::New(m_Length > 0 ? m_Chars.array->Data<char16_t>() : nullptr, m_Length);
    }
}

VU2RID_DESCRIBE(System::Text::StringBuilder)
{
    c.Field<&Self::m_Chars>("m_ChunkChars", kVu2RidFieldPrivate);
    c.Field<&Self::m_Length>("m_ChunkLength", kVu2RidFieldPrivate);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(int32_t)>(&Self::Ctor)>();
    c.Method<static_cast<StringBuilder* (Self::*)(System::String*)>(&Self::Append)>("Append");
    c.Method<static_cast<StringBuilder* (Self::*)(char16_t)>(&Self::Append)>("Append");
    VU2RID_METHOD(get_Length);
    VU2RID_METHOD(set_Length);
    VU2RID_METHOD(get_Capacity);
    VU2RID_METHOD(Clear);
    VU2RID_METHOD(ToString);
}
