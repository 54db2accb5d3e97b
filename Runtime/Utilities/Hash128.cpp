#include "Runtime/Utilities/Hash128.h"

#include "Runtime/Utilities/HexDigits.h"

std::string Hash128ToString(const Hash128& hash)
{
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kHexToLiteral[hash.hashData.u8[i] >> 4];
        text[2 * i + 1] = kHexToLiteral[hash.hashData.u8[i] & 0xF];
    }
    return text;
}

Hash128 StringToHash128(std::string_view text)
{
    Hash128 hash;
    if (text.size() != 32)
        return hash;
    for (int i = 0; i < 16; ++i)
    {
        int high = HexDigitValue(text[2 * i]);
        int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
        {
            hash.Reset();
            return hash;
        }
        hash.hashData.u8[i] = (uint8_t)(high * 16 + low);
    }
    return hash;
}
