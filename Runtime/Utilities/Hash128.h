#pragma once
// A 128-bit content hash (built with SpookyHash::Hash128, see SpookyV2.h),
// seen as 16 bytes, two 64-bit or four 32-bit words. Zero after Reset.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct Hash128
{
    union
    {
        uint8_t u8[16];
        uint32_t u32[4];
        uint64_t u64[2];
    } hashData;

    Hash128() { Reset(); }
    Hash128(uint64_t a, uint64_t b) { hashData.u64[0] = a; hashData.u64[1] = b; }

    void Reset() { hashData.u64[0] = 0; hashData.u64[1] = 0; }
    bool IsValid() const { return hashData.u64[0] != 0 || hashData.u64[1] != 0; }

    friend bool operator==(const Hash128& a, const Hash128& b)
    {
        return a.hashData.u64[0] == b.hashData.u64[0] && a.hashData.u64[1] == b.hashData.u64[1];
    }
    friend bool operator!=(const Hash128& a, const Hash128& b) { return !(a == b); }
    friend bool operator<(const Hash128& a, const Hash128& b)
    {
        return a.hashData.u64[0] != b.hashData.u64[0] ? a.hashData.u64[0] < b.hashData.u64[0]
                                                      : a.hashData.u64[1] < b.hashData.u64[1];
    }
};

// 32 lowercase hexadecimal digits, two per byte in memory order, high nibble first.
std::string Hash128ToString(const Hash128& hash);

// The inverse of Hash128ToString. Text that is not exactly 32 hexadecimal
// digits gives the zero hash.
Hash128 StringToHash128(std::string_view text);
