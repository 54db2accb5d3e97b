#include "Runtime/Math/HtmlColor.h"

#include <cstring>

namespace
{
const int kHTMLColorCount = 22;

const char* const kFormattingHTMLColorStrings[kHTMLColorCount] = {
    "red", "cyan", "blue", "darkblue", "lightblue", "purple", "yellow", "lime",
    "fuchsia", "white", "silver", "grey", "black", "orange", "brown", "maroon",
    "green", "olive", "navy", "teal", "aqua", "magenta",
};

const ColorRGBA32 kFormattingHTMLColorValues[kHTMLColorCount] = {
    ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 255, 255), ColorRGBA32(0, 0, 255, 255),
    ColorRGBA32(0, 0, 160, 255), ColorRGBA32(173, 216, 230, 255), ColorRGBA32(128, 0, 128, 255),
    ColorRGBA32(255, 255, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(255, 0, 255, 255),
    ColorRGBA32(255, 255, 255, 255), ColorRGBA32(192, 192, 192, 255), ColorRGBA32(128, 128, 128, 255),
    ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 165, 0, 255), ColorRGBA32(165, 42, 42, 255),
    ColorRGBA32(128, 0, 0, 255), ColorRGBA32(0, 128, 0, 255), ColorRGBA32(128, 128, 0, 255),
    ColorRGBA32(0, 0, 128, 255), ColorRGBA32(0, 128, 128, 255), ColorRGBA32(0, 255, 255, 255),
    ColorRGBA32(255, 0, 255, 255),
};

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
    {
        if (ToLower(*a) != ToLower(*b))
            return false;
    }
    return *a == *b;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

bool TryParseHtmlColor(const char* text, ColorRGBA32& color)
{
    color = ColorRGBA32(255, 255, 255, 255);
    if (text == nullptr)
        return false;

    if (text[0] != '#')
    {
        for (int i = 0; i < kHTMLColorCount; ++i)
        {
            if (EqualsIgnoreCase(text, kFormattingHTMLColorStrings[i]))
            {
                color = kFormattingHTMLColorValues[i];
                return true;
            }
        }
        return false;
    }

    // Stop scanning after ten characters: longer text fails anyway.
    size_t length = 0;
    while (length <= 9 && text[length] != '\0')
        ++length;
    if (length > 9)
        return false;

    int digits[8];
    const int digitCount = (int)length - 1;
    for (int i = 0; i < digitCount; ++i)
    {
        digits[i] = HexDigitValue(text[i + 1]);
        if (digits[i] < 0)
            return false;
    }

    int byteCount;
    int bytes[4] = {};
    if (digitCount == 3 || digitCount == 4)
    {
        byteCount = digitCount;
        for (int i = 0; i < byteCount; ++i)
            bytes[i] = digits[i] * 17;   // the digit doubled: 0xF -> 0xFF
    }
    else if (digitCount == 6 || digitCount == 8)
    {
        byteCount = digitCount / 2;
        for (int i = 0; i < byteCount; ++i)
            bytes[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    else
    {
        return false;
    }

    color.r = (uint8_t)bytes[0];
    color.g = (uint8_t)bytes[1];
    color.b = (uint8_t)bytes[2];
    if (byteCount == 4)
        color.a = (uint8_t)bytes[3];
    return true;
}
