// System.String operations: ordinal, invariant, one allocation per result.

#include "Platform/ManagedRuntime/Vu2RidString.h"

#include <cstring>

#include "Platform/ManagedRuntime/Vu2RidChar.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"
#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Platform/ManagedRuntime/Vu2RidUTF16.h"

namespace
{
    using System::String;

    [[noreturn]] void RaiseOutOfRange(const char* message)
    {
        Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", message);
    }

    String* AllocateOrRaise(int32_t length)
    {
        String* text = String::Allocate(length);
        if (text == nullptr)
            Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory to allocate the text.");
        return text;
    }

    String* Join(std::initializer_list<String*> parts)
    {
        int64_t length = 0;
        for (String* part : parts)
            length += part != nullptr ? part->m_Length : 0;
        if (length > INT32_MAX)
            Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory to allocate the text.");
        String* result = AllocateOrRaise(static_cast<int32_t>(length));
        char16_t* out = &result->m_FirstChar;
        for (String* part : parts)
            if (part != nullptr)
            {
                memcpy(out, part->Chars(), static_cast<size_t>(part->m_Length) * sizeof(char16_t));
                out += part->m_Length;
            }
        return result;
    }

    bool InSet(char16_t c, Vu2Rid::ArrayOf<char16_t> set)
    {
        for (uintptr_t i = 0; i < set.Length(); ++i)
            if (set[i] == c)
                return true;
        return false;
    }

    template<class IsSeparator>
    Vu2Rid::ArrayOf<String*> SplitWhere(const String* text, IsSeparator isSeparator)
    {
        const char16_t* chars = text->Chars();
        int32_t pieces = 1;
        for (int32_t i = 0; i < text->m_Length; ++i)
            pieces += isSeparator(chars[i]);
        Vu2Rid::ArrayOf<String*> result = Vu2Rid::ArrayOf<String*>::New(static_cast<uintptr_t>(pieces));
        int32_t start = 0;
        int32_t piece = 0;
        for (int32_t i = 0; i <= text->m_Length; ++i)
            if (i == text->m_Length || isSeparator(chars[i]))
            {
                result[piece++] = String::New(chars + start, i - start);
                start = i + 1;
            }
        return result;
    }

    template<class IsTrimmed>
    String* TrimWhere(const String* text, IsTrimmed isTrimmed)
    {
        int32_t start = 0;
        int32_t end = text->m_Length;
        while (start < end && isTrimmed(text->Chars()[start]))
            ++start;
        while (end > start && isTrimmed(text->Chars()[end - 1]))
            --end;
        if (start == 0 && end == text->m_Length)
            return const_cast<String*>(text);
        return String::New(text->Chars() + start, end - start);
    }

    void CheckNotNull(const void* value, const char* name)
    {
        if (value == nullptr)
            Vu2Rid::RaiseArgumentNull(name);
    }
}

namespace System
{
    String* String::Allocate(int32_t length)
    {
        if (length < 0 || length > (1 << 30))
            return nullptr;
        Vu2RidClass* klass = Vu2Rid::ClassOf<String>();
        size_t size = static_cast<size_t>(Vu2Rid::Detail::MemberOffset(&String::m_FirstChar)) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
        auto* string = static_cast<String*>(Vu2Rid::Allocate(size, true));
        if (string == nullptr)
            return nullptr;
        memcpy(static_cast<void*>(string), &klass->classWord, sizeof(void*));
        string->m_Length = length;
        return string;
    }

    String* String::AllocateForFill(int32_t length)
    {
        if (length < 0 || length > (1 << 30))
            return nullptr;
        Vu2RidClass* klass = Vu2Rid::ClassOf<String>();
        const size_t header = static_cast<size_t>(Vu2Rid::Detail::MemberOffset(&String::m_FirstChar));
        const size_t size = header + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
        auto* string = static_cast<String*>(Vu2Rid::AllocatePointerFreeForFill(size));
        if (string == nullptr)
            return nullptr;
        // Everything but the characters: the header words and the terminator.
        memset(static_cast<void*>(string), 0, header);
        memcpy(static_cast<void*>(string), &klass->classWord, sizeof(void*));
        string->m_Length = length;
        (&string->m_FirstChar)[length] = 0;
        return string;
    }

    String* String::New(const char16_t* text, int32_t length)
    {
        String* result = AllocateOrRaise(length);
        if (length > 0)
            memcpy(&result->m_FirstChar, text, static_cast<size_t>(length) * sizeof(char16_t));
        return result;
    }

    String* String::get_Empty()
    {
        // A static of the program: the collector scans it.
        static String* const s_Empty = AllocateOrRaise(0);
        return s_Empty;
    }

    char16_t String::get_Chars(int32_t index) const
    {
        if (index < 0 || index >= m_Length)
            Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
        return Chars()[index];
    }

    bool String::Equals(const String* a, const String* b)
    {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr || a->m_Length != b->m_Length)
            return false;
        return memcmp(a->Chars(), b->Chars(), static_cast<size_t>(a->m_Length) * sizeof(char16_t)) == 0;
    }

    int32_t String::CompareOrdinal(const String* a, const String* b)
    {
        if (a == b)
            return 0;
        if (a == nullptr)
            return -1;
        if (b == nullptr)
            return 1;
        int32_t common = a->m_Length < b->m_Length ? a->m_Length : b->m_Length;
        for (int32_t i = 0; i < common; ++i)
            if (a->Chars()[i] != b->Chars()[i])
                return static_cast<int32_t>(a->Chars()[i]) - static_cast<int32_t>(b->Chars()[i]);
        return a->m_Length - b->m_Length;
    }

    bool String::Equals(Object* other)
    {
        return other != nullptr && vu2rid_object_get_class(other) == vu2rid_object_get_class(this) &&
               Equals(this, static_cast<String*>(other));
    }

    int32_t String::GetHashCode()
    {
        uint32_t hash = 2166136261u;
        for (int32_t i = 0; i < m_Length; ++i)
        {
            hash ^= Chars()[i];
            hash *= 16777619u;
        }
        return static_cast<int32_t>(hash);
    }

    String* String::Concat(String* a, String* b) { return Join({a, b}); }
    String* String::Concat(String* a, String* b, String* c) { return Join({a, b, c}); }
    String* String::Concat(String* a, String* b, String* c, String* d) { return Join({a, b, c, d}); }

    String* String::Concat(Vu2Rid::ArrayOf<String*> parts)
    {
        CheckNotNull(parts.array, "values");
        std::u16string text;
        for (uintptr_t i = 0; i < parts.Length(); ++i)
            Vu2Rid::AppendText(text, parts[i]);
        return New(text);
    }

    String* String::Format(String* format, Vu2Rid::ArrayOf<Object*> args)
    {
        CheckNotNull(args.array, "args");
        return Vu2Rid::FormatArguments(format, args.array->Data<Object*>(), static_cast<int32_t>(args.Length()));
    }

    String* String::Substring(int32_t start) const { return Substring(start, m_Length - start); }

    String* String::Substring(int32_t start, int32_t length) const
    {
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("startIndex cannot be larger than length of string.");
        if (length < 0 || start > m_Length - length)
            RaiseOutOfRange("Index and length must refer to a location within the string.");
        if (start == 0 && length == m_Length)
            return const_cast<String*>(this);
        return New(Chars() + start, length);
    }

    String* String::Remove(int32_t start) const
    {
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("startIndex must be less than length of string.");
        return Substring(0, start);
    }

    String* String::Remove(int32_t start, int32_t count) const
    {
        if (start < 0 || count < 0 || start > m_Length - count)
            RaiseOutOfRange("Index and count must refer to a location within the string.");
        String* result = AllocateOrRaise(m_Length - count);
        memcpy(&result->m_FirstChar, Chars(), static_cast<size_t>(start) * sizeof(char16_t));
        memcpy(&result->m_FirstChar + start, Chars() + start + count, static_cast<size_t>(m_Length - start - count) * sizeof(char16_t));
        return result;
    }

    String* String::Insert(int32_t start, String* value) const
    {
        CheckNotNull(value, "value");
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("Index must be within the bounds of the string.");
        std::u16string text(View().substr(0, static_cast<size_t>(start)));
        text.append(value->View());
        text.append(View().substr(static_cast<size_t>(start)));
        return New(text);
    }

    String* String::Replace(char16_t oldChar, char16_t newChar) const
    {
        String* result = New(Chars(), m_Length);
        for (int32_t i = 0; i < m_Length; ++i)
            if ((&result->m_FirstChar)[i] == oldChar)
                (&result->m_FirstChar)[i] = newChar;
        return result;
    }

    String* String::Replace(String* oldValue, String* newValue) const
    {
        CheckNotNull(oldValue, "oldValue");
        if (oldValue->m_Length == 0)
            Vu2Rid::RaiseException("System", "ArgumentException", "String cannot be of zero length.");
        std::u16string_view text = View();
        std::u16string_view old = oldValue->View();
        size_t found = text.find(old);
        if (found == std::u16string_view::npos)
            return const_cast<String*>(this);
        std::u16string result;
        size_t from = 0;
        while (found != std::u16string_view::npos)
        {
            result.append(text.substr(from, found - from));
            Vu2Rid::AppendText(result, newValue);
            from = found + old.size();
            found = text.find(old, from);
        }
        result.append(text.substr(from));
        return New(result);
    }

    Vu2Rid::ArrayOf<String*> String::Split(char16_t separator) const
    {
        return SplitWhere(this, [separator](char16_t c) { return c == separator; });
    }

    Vu2Rid::ArrayOf<String*> String::Split(Vu2Rid::ArrayOf<char16_t> separators) const
    {
        // No separators splits at white space.
        if (separators.Length() == 0)
            return SplitWhere(this, [](char16_t c) { return Char::IsWhiteSpace(c); });
        return SplitWhere(this, [separators](char16_t c) { return InSet(c, separators); });
    }

    String* String::Trim() const { return TrimWhere(this, [](char16_t c) { return Char::IsWhiteSpace(c); }); }

    String* String::Trim(Vu2Rid::ArrayOf<char16_t> trimChars) const
    {
        if (trimChars.Length() == 0)
            return Trim();
        return TrimWhere(this, [trimChars](char16_t c) { return InSet(c, trimChars); });
    }

    bool String::StartsWith(String* value) const
    {
        CheckNotNull(value, "value");
        return View().substr(0, static_cast<size_t>(value->m_Length)) == value->View();
    }

    bool String::EndsWith(String* value) const
    {
        CheckNotNull(value, "value");
        return value->m_Length <= m_Length && View().substr(static_cast<size_t>(m_Length - value->m_Length)) == value->View();
    }

    int32_t String::IndexOf(char16_t value, int32_t start) const
    {
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("Index was out of range. Must be non-negative and less than the size of the collection.");
        size_t found = View().find(value, static_cast<size_t>(start));
        return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
    }

    int32_t String::IndexOf(String* value, int32_t start) const
    {
        CheckNotNull(value, "value");
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("Index was out of range. Must be non-negative and less than the size of the collection.");
        size_t found = View().find(value->View(), static_cast<size_t>(start));
        return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
    }

    int32_t String::IndexOfAny(Vu2Rid::ArrayOf<char16_t> anyOf, int32_t start) const
    {
        CheckNotNull(anyOf.array, "anyOf");
        if (start < 0 || start > m_Length)
            RaiseOutOfRange("Index was out of range. Must be non-negative and less than the size of the collection.");
        for (int32_t i = start; i < m_Length; ++i)
            if (InSet(Chars()[i], anyOf))
                return i;
        return -1;
    }

    int32_t String::LastIndexOf(char16_t value) const
    {
        size_t found = View().rfind(value);
        return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
    }

    int32_t String::LastIndexOf(String* value) const
    {
        CheckNotNull(value, "value");
        size_t found = View().rfind(value->View());
        return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
    }

    String* String::ToLowerInvariant() const
    {
        String* result = New(Chars(), m_Length);
        for (int32_t i = 0; i < m_Length; ++i)
            (&result->m_FirstChar)[i] = Char::ToLower(Chars()[i]);
        return result;
    }

    String* String::ToUpperInvariant() const
    {
        String* result = New(Chars(), m_Length);
        for (int32_t i = 0; i < m_Length; ++i)
            (&result->m_FirstChar)[i] = Char::ToUpper(Chars()[i]);
        return result;
    }

    namespace
    {
        // True when the four characters at chars are all below 0x80.
        bool FourAscii(const char16_t* chars)
        {
            uint64_t units;
            std::memcpy(&units, chars, sizeof(units));
            return (units & 0xFF80FF80FF80FF80ULL) == 0;
        }
    }

    size_t String::UTF8Length() const
    {
        const char16_t* chars = Chars();
        size_t length = 0;
        for (int32_t i = 0; i < m_Length; ++i)
        {
            // Runs of plain ASCII, the common text, four characters at a time.
            while (i + 4 <= m_Length && FourAscii(chars + i))
            {
                length += 4;
                i += 4;
            }
            if (i >= m_Length)
                break;
            const uint32_t c = chars[i];
            if (c < 0x80)
                length += 1;
            else if (c < 0x800)
                length += 2;
            else if (Vu2Rid::UTF16::IsHighSurrogate(c) && i + 1 < m_Length && Vu2Rid::UTF16::IsLowSurrogate(chars[i + 1]))
            {
                length += 4;
                ++i;
            }
            else
                length += 3;  // a lone surrogate is written as U+FFFD
        }
        return length;
    }

    char* String::WriteUTF8(char* out) const
    {
        const char16_t* chars = Chars();
        for (int32_t i = 0; i < m_Length; ++i)
        {
            while (i + 4 <= m_Length && FourAscii(chars + i))
            {
                out[0] = static_cast<char>(chars[i]);
                out[1] = static_cast<char>(chars[i + 1]);
                out[2] = static_cast<char>(chars[i + 2]);
                out[3] = static_cast<char>(chars[i + 3]);
                out += 4;
                i += 4;
            }
            if (i >= m_Length)
                break;
            if (chars[i] < 0x80)
            {
                *out++ = static_cast<char>(chars[i]);
                continue;
            }
            int32_t units;
            const uint32_t c = Vu2Rid::UTF16::CodePointAt(chars, m_Length, i, units);
            out += Vu2Rid::UTF16::WriteNonAsciiUTF8(c, reinterpret_cast<uint8_t*>(out));
            i += units - 1;
        }
        return out;
    }

    std::string String::ToUTF8() const
    {
        std::string out(UTF8Length(), '\0');
        WriteUTF8(out.data());
        return out;
    }
}
