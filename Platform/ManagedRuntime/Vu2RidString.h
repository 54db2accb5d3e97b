#pragma once
// System.String: immutable UTF-16 text, NUL-terminated after its length.
// Comparison is ordinal and case mapping invariant; a method that makes a
// new text allocates one managed string. Raises the managed exceptions of
// the class library (ArgumentNullException, ArgumentOutOfRangeException, ...).

#include <string>
#include <type_traits>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    class String : public Object
    {
        VU2RID_CLASS(String, Object)
    public:
        int32_t m_Length;
        char16_t m_FirstChar;

        int32_t get_Length() const { return m_Length; }
        const char16_t* Chars() const { return &m_FirstChar; }
        // Raises IndexOutOfRangeException outside 0 .. Length - 1.
        char16_t get_Chars(int32_t index) const;

        static String* get_Empty();
        static String* New(const char16_t* text, int32_t length);
        static String* New(const std::u16string& text) { return New(text.data(), static_cast<int32_t>(text.size())); }
        // Zero-filled text of the length, for the caller to fill before anyone else sees it.
        static String* Allocate(int32_t length);
        // As Allocate, but the characters are not cleared: for a caller that
        // writes every one of them before anyone else sees the text.
        static String* AllocateForFill(int32_t length);

        static bool IsNullOrEmpty(const String* text) { return text == nullptr || text->m_Length == 0; }
        // Ordinal; two nulls are equal.
        static bool Equals(const String* a, const String* b);
        // Another string of the same text.
        bool Equals(Object* other) override;
        // Ordinal: negative, zero or positive; null sorts first.
        static int32_t CompareOrdinal(const String* a, const String* b);
        // FNV-1a over the UTF-16 units: the same on every run.
        int32_t GetHashCode() override;

        // Null parts count as empty.
        static String* Concat(String* a, String* b);
        static String* Concat(String* a, String* b, String* c);
        static String* Concat(String* a, String* b, String* c, String* d);
        static String* Concat(Vu2Rid::ArrayOf<String*> parts);
        // Any mix of texts, objects and numbers, each by its default text.
        template<class... A>
        static String* Concat(const A&... parts)
            requires(sizeof...(A) > 1 && !(std::is_convertible_v<A, String*> && ...));

        // Composite formatting: "{index[,alignment][:format]}", "{{" and "}}".
        static String* Format(String* format, Vu2Rid::ArrayOf<Object*> args);
        template<class... A>
        static String* Format(String* format, const A&... args);

        String* Substring(int32_t start) const;
        String* Substring(int32_t start, int32_t length) const;
        String* Remove(int32_t start) const;
        String* Remove(int32_t start, int32_t count) const;
        String* Insert(int32_t start, String* value) const;
        String* Replace(char16_t oldChar, char16_t newChar) const;
        // Every occurrence of oldValue (not empty); a null newValue removes them.
        String* Replace(String* oldValue, String* newValue) const;
        // Empty pieces are kept: "a\nb\n" split at '\n' is {"a", "b", ""}.
        Vu2Rid::ArrayOf<String*> Split(char16_t separator) const;
        Vu2Rid::ArrayOf<String*> Split(Vu2Rid::ArrayOf<char16_t> separators) const;
        // White space (Char::IsWhiteSpace) at both ends, or the given characters.
        String* Trim() const;
        String* Trim(Vu2Rid::ArrayOf<char16_t> trimChars) const;
        bool StartsWith(String* value) const;
        bool EndsWith(String* value) const;
        int32_t IndexOf(char16_t value, int32_t start = 0) const;
        int32_t IndexOf(String* value, int32_t start = 0) const;
        int32_t IndexOfAny(Vu2Rid::ArrayOf<char16_t> anyOf, int32_t start = 0) const;
        int32_t LastIndexOf(char16_t value) const;
        int32_t LastIndexOf(String* value) const;
        String* ToLowerInvariant() const;
        String* ToUpperInvariant() const;
        String* ToString() override { return this; }

        // UTF-8 of the text (lone surrogates become U+FFFD), for C++ callers.
        std::string ToUTF8() const;
        // The byte length of ToUTF8, and the same bytes written to out (which
        // has room for UTF8Length bytes); returns the end of what it wrote.
        size_t UTF8Length() const;
        char* WriteUTF8(char* out) const;
        std::u16string_view View() const { return std::u16string_view(&m_FirstChar, static_cast<size_t>(m_Length)); }
    };
}

namespace Vu2Rid
{
    // The default text of a value, as String.Concat and String.Format write it
    // (numbers shortest round-trip, "True", a null reference as ""), appended
    // to out. Managed objects go through ObjectToString.
    void AppendText(std::u16string& out, System::Object* value);
    void AppendText(std::u16string& out, bool value);
    void AppendText(std::u16string& out, char16_t value);
    void AppendText(std::u16string& out, int64_t value);
    void AppendText(std::u16string& out, uint64_t value);
    void AppendText(std::u16string& out, float value);
    void AppendText(std::u16string& out, double value);
    inline void AppendText(std::u16string& out, System::String* value)
    {
        if (value != nullptr)
            out.append(value->View());
    }
    template<class T>
    void AppendText(std::u16string& out, const T& value)
    {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            AppendText(out, static_cast<int64_t>(value));
        else if constexpr (std::is_integral_v<T>)
            AppendText(out, static_cast<uint64_t>(value));
        else if constexpr (std::is_pointer_v<T>)
            AppendText(out, static_cast<System::Object*>(value));
        else
            AppendText(out, Detail::Box(ClassOf<T>(), &value));
    }

    // The default text of any value as a new string: Vu2Rid::ToString(42) is "42".
    template<class T>
    System::String* ToString(const T& value)
    {
        std::u16string text;
        AppendText(text, value);
        return System::String::New(text);
    }

    // A value as an object (an argument of String.Format, an enumerator's Current): references as they are, values boxed.
    template<class T>
    System::Object* AsObject(const T& value)
    {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return static_cast<System::Object*>(value);
        else if constexpr (IsArrayOf<T>::value)
            return value.array;
        else
            return Detail::Box(ClassOf<T>(), &value);
    }

    System::String* FormatArguments(System::String* format, System::Object* const* args, int32_t count);
}

namespace System
{
    template<class... A>
    String* String::Concat(const A&... parts)
        requires(sizeof...(A) > 1 && !(std::is_convertible_v<A, String*> && ...))
    {
        std::u16string text;
        (::Vu2Rid::AppendText(text, parts), ...);
        return New(text);
    }

    template<class... A>
    String* String::Format(String* format, const A&... args)
    {
        Object* boxed[sizeof...(A) + 1] = {::Vu2Rid::AsObject(args)..., nullptr};
        return ::Vu2Rid::FormatArguments(format, boxed, static_cast<int32_t>(sizeof...(A)));
    }
}
