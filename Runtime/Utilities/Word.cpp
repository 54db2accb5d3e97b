#include "Runtime/Utilities/Word.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/HexDigits.h"

namespace
{
    // Formatting goes through one fixed buffer size so that every form cuts
    // long results at the same length.
    const size_t kFormatBufferSize = kMaxFormattedLength + 1;

    inline unsigned char FoldAsciiUpper(unsigned char c)
    {
        return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + ('a' - 'A')) : c;
    }

    inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    inline uint32_t DigitMod10(char c) { return (uint32_t)(unsigned char)(c - '0') % 10; }
}

int VFormatBuffer(char* buffer, size_t size, const char* format, va_list args)
{
    return vsnprintf(buffer, size, format, args);
}

std::string VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    if (vsnprintf(buffer, sizeof(buffer), format, args) < 0)
        return std::string();
    return std::string(buffer);
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormat(format, args);
    va_end(args);
    return result;
}

TempString FormatString(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    int written = vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        return TempString();
    return TempString(buffer);
}

std::string IntToString(int value)
{
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

int StringToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtol saturates at the long range; the int range is narrower.
    const long value = strtol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

float SimpleStringToFloat(const char* text, int* outCount)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        for (; IsDigit(*p); ++p)
        {
            value += (*p - '0') * factor;
            factor *= 0.1;
        }
    }
    if (outCount != nullptr)
        *outCount = (int)(p - text);
    return (float)(negative ? -value : value);
}

void BytesToHexString(const void* bytes, size_t count, char* outBuffer)
{
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        outBuffer[2 * i] = kHexToLiteral[in[i] >> 4];
        outBuffer[2 * i + 1] = kHexToLiteral[in[i] & 0xF];
    }
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    std::string text(2 * count, '0');
    BytesToHexString(bytes, count, text.data());
    return text;
}

static int HexCharValue(char c)
{
    if (c < ':')
        return c - '0';
    if (c <= 'Z')
        return c - 55;
    return c - 87;
}

void HexStringToBytes(const char* text, size_t byteCount, void* outBytes)
{
    unsigned char* out = static_cast<unsigned char*>(outBytes);
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = (unsigned char)(HexCharValue(text[2 * i]) * 16 + HexCharValue(text[2 * i + 1]));
}

static uint32_t ReleaseTypeCode(char type)
{
    switch (type)
    {
        case 'a': case 'A': return 4;
        case 'b': case 'B': return 6;
        case 'd': case 'D': return 2;
        case 'f': case 'F': return 8;
        case 'r': case 'R': return 8;
        case 'p': case 'P': return 10;
        default: return 0;
    }
}

uint32_t GetNumericVersion(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;

    const char* p = text;
    uint32_t majorTens = 0;
    uint32_t majorUnits = DigitMod10(*p++);
    if (IsDigit(*p))
    {
        majorTens = majorUnits;
        majorUnits = DigitMod10(*p++);
    }

    uint32_t minor = 0, patch = 0, build = 0;
    char type = 'r';
    bool endedEarly = true;
    do
    {
        if (*p == '.')
        {
            if (*++p == 0)
                break;
            minor = DigitMod10(*p++);
            if (*p == '.')
            {
                if (*++p == 0)
                    break;
                patch = DigitMod10(*p++);
            }
        }
        if (*p == 0)
            break;
        type = *p++;
        // The build number: up to three decimal digits; it ends at the first
        // character that is not one.
        for (int i = 0; i < 3 && IsDigit(*p); ++i, ++p)
            build = build * 10 + (uint32_t)(*p - '0');
        endedEarly = false;
    } while (false);

    if (endedEarly)
    {
        type = 'r';
        build = 0;
    }
    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | (ReleaseTypeCode(type) << 12) |
           ((build / 100 % 10) << 8) | ((build / 10 % 10) << 4) | (build % 10);
}

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    return suffixLength <= textLength && std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (suffixLength > textLength)
        return false;
    const char* tail = text + textLength - suffixLength;
    for (size_t i = 0; i < suffixLength; ++i)
        if (FoldAsciiUpper((unsigned char)tail[i]) != FoldAsciiUpper((unsigned char)suffix[i]))
            return false;
    return true;
}

int StrCmp(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa != 0 && *pa == *pb)
    {
        ++pa;
        ++pb;
    }
    return (int)*pa - (int)*pb;
}

int StrICmp(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa != 0 && FoldAsciiUpper(*pa) == FoldAsciiUpper(*pb))
    {
        ++pa;
        ++pb;
    }
    return (int)FoldAsciiUpper(*pa) - (int)FoldAsciiUpper(*pb);
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = (char)FoldAsciiUpper((unsigned char)c);
    return result;
}

std::string Append(const char* a, const char* b)
{
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA).append(b, lengthB);
    return result;
}

std::string Append(const std::string& a, const char* b)
{
    const size_t lengthB = std::strlen(b);
    std::string result;
    result.reserve(a.size() + lengthB);
    result.append(a).append(b, lengthB);
    return result;
}

TempString ConcatWithSeparator(const TempString& a, const TempString& separator, const TempString& b)
{
    const bool both = !a.empty() && !b.empty();
    TempString result;
    result.reserve(a.size() + (both ? separator.size() : 0) + b.size());
    result.append(a);
    if (both)
        result.append(separator);
    result.append(b);
    return result;
}

std::string Trim(std::string_view text, std::string_view characters)
{
    if (characters.empty())
        return std::string(text);
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

void Split(std::string_view text, char separator, std::vector<std::string>& outParts, int maxParts)
{
    size_t start = 0;
    int added = 0;
    while (start < text.size())
    {
        if (maxParts > 0 && added + 1 >= maxParts)
        {
            outParts.emplace_back(text.substr(start));
            return;
        }
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
        {
            outParts.emplace_back(text.substr(start, end - start));
            ++added;
        }
        start = end + 1;
    }
}

FreeTempMemory::~FreeTempMemory()
{
    if (m_Block != nullptr)
        free_alloc_internal(m_Block, kMemTempAlloc);
}
