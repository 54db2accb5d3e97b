#pragma once
// System.Text.StringBuilder: text built in a managed char array that grows
// by doubling, so the collector sees it; ToString makes one string.

#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace System::Text
{
    class StringBuilder : public Object
    {
        VU2RID_CLASS(StringBuilder, Object)
    public:
        Vu2Rid::ArrayOf<char16_t> m_Chars;
        int32_t m_Length;

        static StringBuilder* New(int32_t capacity = 16);
        void Ctor() { Ctor(16); }
        // A negative capacity raises ArgumentOutOfRangeException.
        void Ctor(int32_t capacity);

        int32_t get_Length() const { return m_Length; }
        // Shortens, or pads with NUL characters.
        void set_Length(int32_t length);
        int32_t get_Capacity() const { return static_cast<int32_t>(m_Chars.Length()); }

        StringBuilder* Append(String* text);
        StringBuilder* Append(char16_t c);
        StringBuilder* Append(const char16_t* text, int32_t length);
        // Any other value by its default text (String.Concat's rules).
        template<class T>
        StringBuilder* Append(const T& value)
        {
            std::u16string text;
            ::Vu2Rid::AppendText(text, value);
            return Append(text.data(), static_cast<int32_t>(text.size()));
        }
        StringBuilder* Clear();
        String* ToString() const;
    };
}
