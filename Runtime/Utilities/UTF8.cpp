#include "Runtime/Utilities/UTF8.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    const uint32_t kReplacementChar = 0xFFFD;
    const uint32_t kMaxBMP = 0xFFFF;
    const uint32_t kMaxLegalUTF32 = 0x10FFFF;
    const uint32_t kSurrogateHighStart = 0xD800;
    const uint32_t kSurrogateHighEnd = 0xDBFF;
    const uint32_t kSurrogateLowStart = 0xDC00;
    const uint32_t kSurrogateLowEnd = 0xDFFF;

    // Trailing bytes by lead byte: 0 up to 0xBF, 1 up to 0xDF, 2 up to 0xEF,
    // 3 up to 0xF7, 4 up to 0xFB, 5 above.
    int TrailingBytes(uint8_t lead)
    {
        if (lead < 0xC0) return 0;
        if (lead < 0xE0) return 1;
        if (lead < 0xF0) return 2;
        if (lead < 0xF8) return 3;
        if (lead < 0xFC) return 4;
        return 5;
    }

    // What is subtracted from the accumulated bytes to remove the lead and
    // trailing marks, by trailing-byte count.
    const uint32_t kOffsetsFromUTF8[6] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080};

    const uint8_t kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

    bool IsLegalUTF8(const uint8_t* source, int length)
    {
        if (length < 1 || length > 4)
            return false;
        const uint8_t lead = source[0];
        for (int i = length - 1; i >= 2; --i)
            if (source[i] < 0x80 || source[i] > 0xBF)
                return false;
        if (length >= 2)
        {
            const uint8_t second = source[1];
            if (second > 0xBF)
                return false;
            switch (lead)
            {
                case 0xE0: if (second < 0xA0) return false; break;
                case 0xED: if (second > 0x9F) return false; break;
                case 0xF0: if (second < 0x90) return false; break;
                case 0xF4: if (second > 0x8F) return false; break;
                default: if (second < 0x80) return false; break;
            }
        }
        if (lead >= 0x80 && lead < 0xC2)
            return false;
        return lead <= 0xF4;
    }
}

ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                                    uint16_t** targetStart, uint16_t* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const int extra = TrailingBytes(*source);
        if (extra >= sourceEnd - source)
        {
            result = sourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, extra + 1))
        {
            result = sourceIllegal;
            break;
        }

        uint32_t ch = 0;
        for (int i = 0; i <= extra; ++i)
        {
            ch += source[i];
            if (i < extra)
                ch <<= 6;
        }
        ch -= kOffsetsFromUTF8[extra];

        if (target >= targetEnd)
        {
            result = targetExhausted;
            break;
        }
        const bool isSurrogate = ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd;
        if (ch <= kMaxBMP && !isSurrogate)
            *target++ = (uint16_t)ch;
        else if (ch > kMaxBMP && ch <= kMaxLegalUTF32)
            *target++ = (uint16_t)kReplacementChar;
        else if (flags == strictConversion)
        {
            result = sourceIllegal;
            break;
        }
        else
            *target++ = (uint16_t)kReplacementChar;
        source += extra + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                                    uint8_t** targetStart, uint8_t* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const uint16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const uint16_t* unitStart = source;
        uint32_t ch = *source++;
        if (ch >= kSurrogateHighStart && ch <= kSurrogateHighEnd)
        {
            // A high surrogate as the last unit is written as its own value.
            if (source < sourceEnd)
            {
                const uint32_t ch2 = *source;
                if (ch2 >= kSurrogateLowStart && ch2 <= kSurrogateLowEnd)
                {
                    ch = ((ch - kSurrogateHighStart) << 10) + (ch2 - kSurrogateLowStart) + 0x10000;
                    ++source;
                }
                else if (flags == strictConversion)
                {
                    source = unitStart;
                    result = sourceIllegal;
                    break;
                }
            }
        }
        else if (flags == strictConversion && ch >= kSurrogateLowStart && ch <= kSurrogateLowEnd)
        {
            source = unitStart;
            result = sourceIllegal;
            break;
        }

        int bytesToWrite;
        if (ch < 0x80) bytesToWrite = 1;
        else if (ch < 0x800) bytesToWrite = 2;
        else if (ch < 0x10000) bytesToWrite = 3;
        else bytesToWrite = 4;

        if (bytesToWrite > targetEnd - target)
        {
            source = unitStart;
            result = targetExhausted;
            break;
        }
        target += bytesToWrite;
        switch (bytesToWrite)
        {
            case 4: *--target = (uint8_t)((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 3: *--target = (uint8_t)((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 2: *--target = (uint8_t)((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 1: *--target = (uint8_t)(ch | kFirstByteMark[bytesToWrite]);
        }
        target += bytesToWrite;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool IsValidUTF8(const char* bytes, size_t length)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* const end = source + length;
    while (source < end)
    {
        const int extra = TrailingBytes(*source);
        if (extra >= end - source || !IsLegalUTF8(source, extra + 1))
            return false;
        source += extra + 1;
    }
    return true;
}

bool ConvertUTF8toUTF16(const char* bytes, int length, uint16_t* target, int& outLength)
{
    outLength = 0;
    if (length <= 0)
        return length == 0;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* cursor = target;
    if (ConvertUTF8toUTF16(&source, source + length, &cursor, target + length, lenientConversion) != conversionOK)
        return false;
    outLength = (int)(cursor - target);
    return true;
}

bool ConvertUTF16toUTF8(const uint16_t* units, int length, char* target, int& outLength)
{
    outLength = 0;
    if (length <= 0)
        return length == 0;
    const uint16_t* source = units;
    uint8_t* begin = reinterpret_cast<uint8_t*>(target);
    uint8_t* cursor = begin;
    if (ConvertUTF16toUTF8(&source, units + length, &cursor, begin + (size_t)length * 4, lenientConversion) != conversionOK)
        return false;
    outLength = (int)(cursor - begin);
    return true;
}

UTF16String::UTF16String(const char* utf8)
    : text(nullptr), length(0), owns(false)
{
    InitFromCharPointer(utf8);
}

UTF16String::UTF16String(const UTF16String& other)
    : text(nullptr), length(0), owns(false)
{
    CopyString(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        CopyString(other);
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::Release()
{
    if (owns)
        ZUVEV_FREE(kMemUTF16String, text);
    text = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::InitFromCharPointer(const char* utf8)
{
    Release();
    const size_t byteLength = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteLength == 0)
        return;
    if (byteLength > 0x3FFFFFFF)
        return;  // the unit count would not fit the length field
    text = static_cast<uint16_t*>(ZUVEV_MALLOC(kMemUTF16String, byteLength * sizeof(uint16_t)));
    if (text == nullptr)
        return;
    owns = true;
    int units = 0;
    ConvertUTF8toUTF16(utf8, (int)byteLength, text, units);
    length = units;
}

void UTF16String::CopyString(const UTF16String& other)
{
    if (&other == this)
    {
        if (owns || text == nullptr)
            return;
        // A borrowed string copies itself into owned storage.
    }
    const uint16_t* sourceText = other.text;
    const int sourceLength = other.length;
    uint16_t* copy = nullptr;
    if (sourceLength > 0 && sourceText != nullptr)
    {
        copy = static_cast<uint16_t*>(ZUVEV_MALLOC(kMemUTF16String, (size_t)sourceLength * sizeof(uint16_t)));
        if (copy != nullptr)
            std::memcpy(copy, sourceText, (size_t)sourceLength * sizeof(uint16_t));
    }
    Release();
    if (copy == nullptr)
        return;
    text = copy;
    length = sourceLength;
    owns = true;
}

void UTF16String::BorrowString(const uint16_t* units, int unitCount)
{
    Release();
    text = const_cast<uint16_t*>(units);
    length = text != nullptr && unitCount > 0 ? unitCount : 0;
}
