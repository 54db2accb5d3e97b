#include "Runtime/Utilities/ZuvevGUID.h"

#include <cstring>

#include "Platform/Guid/PlatformGuid.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/HexDigits.h"


void ZuvevGUID::Init()
{
    uint8_t bytes[16];
    if (!PlatformCreateUUIDBytes(bytes))
    {
        ErrorString("Could not create a GUID: the system random source failed");
        data[0] = data[1] = data[2] = data[3] = 0;
        return;
    }
    std::memcpy(data, bytes, sizeof(data));
}

void GUIDToString(const ZuvevGUID& guid, char* buffer)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            buffer[8 * i + j] = kHexToLiteral[(guid.data[i] >> (4 * j)) & 0xF];
}

std::string GUIDToString(const ZuvevGUID& guid)
{
    std::string text(32, '0');
    GUIDToString(guid, text.data());
    return text;
}

ZuvevGUID StringToGUID(std::string_view text)
{
    ZuvevGUID guid;
    if (text.size() != 32)
        return guid;
    for (int i = 0; i < 4; ++i)
    {
        uint32_t word = 0;
        for (int j = 0; j < 8; ++j)
        {
            int value = HexDigitValue(text[8 * i + j]);
            if (value < 0)
                return ZuvevGUID();
            word |= (uint32_t)value << (4 * j);
        }
        guid.data[i] = word;
    }
    return guid;
}
