#pragma once
// System.Char: classification and simple case mapping of UTF-16 units, by
// the C library's "C.UTF-8" tables whatever the process locale, so that the
// answers are the same on every machine. A surrogate unit is no letter and
// maps to itself.

#include <cstdint>

namespace System
{
    struct Char
    {
        static bool IsLetter(char16_t c);
        static bool IsUpper(char16_t c);
        static bool IsLower(char16_t c);
        static bool IsDigit(char16_t c);
        static bool IsWhiteSpace(char16_t c);
        static char16_t ToUpper(char16_t c);
        static char16_t ToLower(char16_t c);
        static char16_t ToUpperInvariant(char16_t c) { return ToUpper(c); }
        static char16_t ToLowerInvariant(char16_t c) { return ToLower(c); }
    };
}
