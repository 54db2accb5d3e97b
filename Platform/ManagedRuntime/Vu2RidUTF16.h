#pragma once
// Reading script text (UTF-16) by code point and writing UTF-8, for the
// class library's encoders and for engine code that encodes straight from a
// script string. Inline: callers use them in per-character loops.

#include <cstdint>

namespace Vu2Rid::UTF16
{
    inline bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    inline bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    // The code point at chars[i] of a text of length units, as UTF-8 writes
    // it (a lone surrogate is U+FFFD), and how many units it takes (1 or 2).
    inline uint32_t CodePointAt(const char16_t* chars, int32_t length, int32_t i, int32_t& units)
    {
        const uint32_t c = chars[i];
        if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(chars[i + 1]))
        {
            units = 2;
            return 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
        }
        units = 1;
        return c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c;
    }

    // The UTF-8 bytes of a code point above 0x7F; their count (2 to 4).
    inline int WriteNonAsciiUTF8(uint32_t c, uint8_t* bytes)
    {
        if (c < 0x800)
        {
            bytes[0] = uint8_t(0xC0 | (c >> 6));
            bytes[1] = uint8_t(0x80 | (c & 0x3F));
            return 2;
        }
        if (c < 0x10000)
        {
            bytes[0] = uint8_t(0xE0 | (c >> 12));
            bytes[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = uint8_t(0x80 | (c & 0x3F));
            return 3;
        }
        bytes[0] = uint8_t(0xF0 | (c >> 18));
        bytes[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = uint8_t(0x80 | (c & 0x3F));
        return 4;
    }
}
