// StringComparer and the dictionaries' errors.

#include "Platform/ManagedRuntime/Vu2RidDictionary.h"

#include "Platform/ManagedRuntime/Vu2RidChar.h"

namespace
{
    System::StringComparer* NewComparer(bool ignoreCase)
    {
        auto* comparer = static_cast<System::StringComparer*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<System::StringComparer>()));
        comparer->m_IgnoreCase = ignoreCase;
        return comparer;
    }
}

namespace Vu2Rid
{
    void RaiseKeyNotFound()
    {
        RaiseException("System.Collections.Generic", "KeyNotFoundException", "The given key was not present in the dictionary.");
    }

    void RaiseDuplicateKey() { RaiseException("System", "ArgumentException", "An item with the same key has already been added."); }
}

namespace System
{
    // Statics of the program: the collector scans them.
    StringComparer* StringComparer::get_Ordinal()
    {
        static StringComparer* const s_Ordinal = NewComparer(false);
        return s_Ordinal;
    }

    StringComparer* StringComparer::get_OrdinalIgnoreCase()
    {
        static StringComparer* const s_IgnoreCase = NewComparer(true);
        return s_IgnoreCase;
    }

    bool StringComparer::Equals(String* a, String* b)
    {
        if (!m_IgnoreCase || a == nullptr || b == nullptr)
            return String::Equals(a, b);
        return Compare(a, b) == 0;
    }

    int32_t StringComparer::Compare(String* a, String* b)
    {
        if (!m_IgnoreCase || a == nullptr || b == nullptr)
            return String::CompareOrdinal(a, b);
        int32_t common = a->m_Length < b->m_Length ? a->m_Length : b->m_Length;
        for (int32_t i = 0; i < common; ++i)
        {
            char16_t x = Char::ToUpper(a->Chars()[i]), y = Char::ToUpper(b->Chars()[i]);
            if (x != y)
                return static_cast<int32_t>(x) - static_cast<int32_t>(y);
        }
        return a->m_Length - b->m_Length;
    }

    int32_t StringComparer::GetHashCode(String* text)
    {
        if (text == nullptr)
            Vu2Rid::RaiseArgumentNull("obj");
        if (!m_IgnoreCase)
            return text->GetHashCode();
        uint32_t hash = 2166136261u;
        for (int32_t i = 0; i < text->m_Length; ++i)
        {
            hash ^= Char::ToUpper(text->Chars()[i]);
            hash *= 16777619u;
        }
        return static_cast<int32_t>(hash);
    }
}

VU2RID_DESCRIBE(System::StringComparer)
{
    c.Field<&Self::m_IgnoreCase>("_ignoreCase", kVu2RidFieldPrivate);
    VU2RID_METHOD(Equals);
    VU2RID_METHOD(GetHashCode);
    VU2RID_METHOD(Compare);
    VU2RID_METHOD(get_Ordinal);
    VU2RID_METHOD(get_OrdinalIgnoreCase);
}
