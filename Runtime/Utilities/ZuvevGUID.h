#pragma once
// The engine's 128-bit GUID: four 32-bit words, all zero when not set.

#include <cstdint>
#include <string>
#include <string_view>

struct ZuvevGUID
{
    uint32_t data[4];

    ZuvevGUID() : data{0, 0, 0, 0} {}
    ZuvevGUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : data{a, b, c, d} {}

    // Fills the GUID with a new random UUID (its 16 bytes copied in order into
    // the words). Any thread. Should the platform source fail, the GUID is
    // left zero and the failure is logged.
    void Init();

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }

    friend bool operator==(const ZuvevGUID& a, const ZuvevGUID& b)
    {
        return a.data[0] == b.data[0] && a.data[1] == b.data[1] && a.data[2] == b.data[2] && a.data[3] == b.data[3];
    }
    friend bool operator!=(const ZuvevGUID& a, const ZuvevGUID& b) { return !(a == b); }
    friend bool operator<(const ZuvevGUID& a, const ZuvevGUID& b)
    {
        for (int i = 0; i < 4; ++i)
            if (a.data[i] != b.data[i])
                return a.data[i] < b.data[i];
        return false;
    }
};

// Writes exactly 32 lowercase hexadecimal digits and no terminator: word i
// gives characters 8i to 8i + 7, least-significant nibble first (so the word
// 0x12345678 is written 87654321).
void GUIDToString(const ZuvevGUID& guid, char* buffer);
std::string GUIDToString(const ZuvevGUID& guid);

// The inverse of GUIDToString. Text that is not exactly 32 hexadecimal digits
// gives the zero GUID.
ZuvevGUID StringToGUID(std::string_view text);
