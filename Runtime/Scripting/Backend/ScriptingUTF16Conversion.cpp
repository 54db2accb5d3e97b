#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"

#include <cstddef>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Utilities/UTF8.h"

bool ConvertManagedUTF16ToUTF8(const uint16_t* units, int length, char* target, int& outLength)
{
    // Strict: a lone surrogate makes the whole text ill-formed.
    outLength = 0;
    if (length <= 0)
        return length == 0;
    const uint16_t* source = units;
    uint8_t* begin = reinterpret_cast<uint8_t*>(target);
    uint8_t* cursor = begin;
    if (ConvertUTF16toUTF8(&source, units + length, &cursor, begin + static_cast<size_t>(length) * 4, strictConversion) != conversionOK)
        return false;
    outLength = static_cast<int>(cursor - begin);
    return true;
}

void BorrowManagedString(UTF16String& target, ScriptingStringPtr string)
{
    if (string == nullptr)
    {
        target.BorrowString(nullptr, 0);
        return;
    }
    static_assert(sizeof(Vu2RidChar) == sizeof(uint16_t), "managed characters are UTF-16 units");
    target.BorrowString(reinterpret_cast<const uint16_t*>(vu2rid_string_chars(string)), vu2rid_string_length(string));
}
