// Character tables of glibc's "C.UTF-8" locale, opened once.

#include "Platform/ManagedRuntime/Vu2RidChar.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    locale_t Utf8Locale()
    {
        static const locale_t s_Locale = [] {
            locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
            if (locale == static_cast<locale_t>(0))
                ErrorString("System.Char: the C library has no \"C.UTF-8\" locale; only ASCII letters are classified");
            return locale;
        }();
        return s_Locale;
    }

    bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    bool IsAscii(char16_t c) { return c < 0x80; }
}

namespace System
{
    bool Char::IsLetter(char16_t c)
    {
        if (IsAscii(c) || Utf8Locale() == static_cast<locale_t>(0))
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return !IsSurrogate(c) && iswalpha_l(static_cast<wint_t>(c), Utf8Locale()) != 0;
    }

    bool Char::IsUpper(char16_t c)
    {
        if (IsAscii(c) || Utf8Locale() == static_cast<locale_t>(0))
            return c >= 'A' && c <= 'Z';
        return !IsSurrogate(c) && iswupper_l(static_cast<wint_t>(c), Utf8Locale()) != 0;
    }

    bool Char::IsLower(char16_t c)
    {
        if (IsAscii(c) || Utf8Locale() == static_cast<locale_t>(0))
            return c >= 'a' && c <= 'z';
        return !IsSurrogate(c) && iswlower_l(static_cast<wint_t>(c), Utf8Locale()) != 0;
    }

    bool Char::IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

    bool Char::IsWhiteSpace(char16_t c)
    {
        // The Unicode white-space set (separators and the C0/C1 space controls).
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    }

    char16_t Char::ToUpper(char16_t c)
    {
        if (IsAscii(c) || Utf8Locale() == static_cast<locale_t>(0))
            return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
        if (IsSurrogate(c))
            return c;
        wint_t mapped = towupper_l(static_cast<wint_t>(c), Utf8Locale());
        return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
    }

    char16_t Char::ToLower(char16_t c)
    {
        if (IsAscii(c) || Utf8Locale() == static_cast<locale_t>(0))
            return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c;
        if (IsSurrogate(c))
            return c;
        wint_t mapped = towlower_l(static_cast<wint_t>(c), Utf8Locale());
        return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
    }
}
