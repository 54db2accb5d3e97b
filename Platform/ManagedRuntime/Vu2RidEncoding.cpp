// ASCII and UTF-8 encodings.

#include "Platform/ManagedRuntime/Vu2RidEncoding.h"

#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"
#include "Platform/ManagedRuntime/Vu2RidUTF16.h"

namespace
{
    System::Text::Encoding* NewEncoding(bool utf8)
    {
        auto* encoding = static_cast<System::Text::Encoding*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<System::Text::Encoding>()));
        encoding->m_IsUTF8 = utf8;
        return encoding;
    }

    Vu2Rid::ArrayOf<uint8_t> BytesOf(const std::string& text)
    {
        Vu2Rid::ArrayOf<uint8_t> bytes = Vu2Rid::ArrayOf<uint8_t>::New(text.size());
        if (!text.empty())
            memcpy(bytes.array->Data<uint8_t>(), text.data(), text.size());
        return bytes;
    }
}

namespace System::Text
{
    // Statics of the program: the collector scans them.
    Encoding* Encoding::get_ASCII()
    {
        static Encoding* const s_ASCII = NewEncoding(false);
        return s_ASCII;
    }

    Encoding* Encoding::get_UTF8()
    {
        static Encoding* const s_UTF8 = NewEncoding(true);
        return s_UTF8;
    }

    Vu2Rid::ArrayOf<uint8_t> Encoding::GetBytes(String* text)
    {
        if (text == nullptr)
            Vu2Rid::RaiseArgumentNull("s");
        if (m_IsUTF8)
        {
            Vu2Rid::ArrayOf<uint8_t> bytes = Vu2Rid::ArrayOf<uint8_t>::New(text->UTF8Length());
            text->WriteUTF8(reinterpret_cast<char*>(bytes.array->Data<uint8_t>()));
            return bytes;
        }
        std::string ascii;
        ascii.reserve(static_cast<size_t>(text->m_Length));
        const char16_t* chars = text->Chars();
        for (int32_t i = 0; i < text->m_Length; ++i)
        {
            if (chars[i] < 0x80)
                ascii += static_cast<char>(chars[i]);
            else
            {
                ascii += '?';
                if (Vu2Rid::UTF16::IsHighSurrogate(chars[i]) && i + 1 < text->m_Length && Vu2Rid::UTF16::IsLowSurrogate(chars[i + 1]))
                    ++i;
            }
        }
        return BytesOf(ascii);
    }

    String* Encoding::GetString(Vu2Rid::ArrayOf<uint8_t> bytes)
    {
        if (!bytes)
            Vu2Rid::RaiseArgumentNull("bytes");
        return GetString(bytes, 0, static_cast<int32_t>(bytes.Length()));
    }

    String* Encoding::GetString(Vu2Rid::ArrayOf<uint8_t> bytes, int32_t index, int32_t count)
    {
        if (!bytes)
            Vu2Rid::RaiseArgumentNull("bytes");
        if (index < 0 || count < 0 || static_cast<uintptr_t>(index) + static_cast<uintptr_t>(count) > bytes.Length())
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Index and count must refer to a location within the buffer.");
        const uint8_t* data = bytes.array->Data<uint8_t>() + index;
        if (m_IsUTF8)
            return vu2rid_string_new_len(reinterpret_cast<const char*>(data), static_cast<uint32_t>(count));
        String* text = String::AllocateForFill(count);
        if (text == nullptr)
            Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory to allocate the text.");
        for (int32_t i = 0; i < count; ++i)
            (&text->m_FirstChar)[i] = data[i] < 0x80 ? data[i] : u'?';
        return text;
    }
}

VU2RID_DESCRIBE(System::Text::Encoding)
{
    c.Field<&Self::m_IsUTF8>("_isUTF8", kVu2RidFieldPrivate);
    VU2RID_METHOD(get_ASCII);
    VU2RID_METHOD(get_UTF8);
    VU2RID_METHOD(GetBytes);
    c.Method<static_cast<System::String* (Self::*)(Vu2Rid::ArrayOf<uint8_t>)>(&Self::GetString)>("GetString");
    c.Method<static_cast<System::String* (Self::*)(Vu2Rid::ArrayOf<uint8_t>, int32_t, int32_t)>(&Self::GetString)>("GetString");
}
