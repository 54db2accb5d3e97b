#pragma once
// System.Text.Encoding: ASCII and UTF-8 between managed strings and bytes.
// What an encoding cannot express is replaced, never refused: ASCII writes
// '?' for each character above 0x7F (one for a surrogate pair) and reads
// bytes above 0x7F as '?'; UTF-8 writes U+FFFD (EF BF BD) for a lone
// surrogate and reads ill-formed bytes as U+FFFD.

#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace System::Text
{
    class Encoding : public Object
    {
        VU2RID_CLASS(Encoding, Object)
    public:
        bool m_IsUTF8;

        static Encoding* get_ASCII();
        static Encoding* get_UTF8();
        Vu2Rid::ArrayOf<uint8_t> GetBytes(String* text);
        String* GetString(Vu2Rid::ArrayOf<uint8_t> bytes);
        // A range of the bytes; outside them raises ArgumentOutOfRangeException.
        String* GetString(Vu2Rid::ArrayOf<uint8_t> bytes, int32_t index, int32_t count);
    };
}
