#include "Runtime/Utilities/CRC32.h"

#include <cstring>

namespace
{
    // Slice k of the table set holds the CRC of a byte followed by k zero bytes,
    // which lets CRCFeed fold 8 bytes per step instead of 1 while giving exactly
    // the results of the byte-wise table.
    const int kSlices = 8;

    struct CRCTables
    {
        uint32_t slice[kSlices][256];

        constexpr CRCTables() : slice()
        {
            for (uint32_t i = 0; i < 256; ++i)
            {
                uint32_t c = i;
                for (int bit = 0; bit < 8; ++bit)
                    c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
                slice[0][i] = c;
            }
            for (int k = 1; k < kSlices; ++k)
                for (uint32_t i = 0; i < 256; ++i)
                    slice[k][i] = (slice[k - 1][i] >> 8) ^ slice[0][slice[k - 1][i] & 0xFF];
        }
    };

    constexpr CRCTables kTables;
}

// The public byte table is the first slice, spelled out so it is a plain array.
const uint32_t crc32_table[256] = {
#define CRC_ENTRY(i) kTables.slice[0][i]
#define CRC_ROW(r) CRC_ENTRY(r), CRC_ENTRY(r + 1), CRC_ENTRY(r + 2), CRC_ENTRY(r + 3), \
                   CRC_ENTRY(r + 4), CRC_ENTRY(r + 5), CRC_ENTRY(r + 6), CRC_ENTRY(r + 7)
#define CRC_BLOCK(b) CRC_ROW(b), CRC_ROW(b + 8), CRC_ROW(b + 16), CRC_ROW(b + 24)
    CRC_BLOCK(0), CRC_BLOCK(32), CRC_BLOCK(64), CRC_BLOCK(96),
    CRC_BLOCK(128), CRC_BLOCK(160), CRC_BLOCK(192), CRC_BLOCK(224)
#undef CRC_BLOCK
#undef CRC_ROW
#undef CRC_ENTRY
};

namespace
{
    inline uint32_t Load32LE(const unsigned char* p)
    {
        // Assembled byte-wise so the result depends neither on the host's byte
        // order nor on alignment; compilers turn this into one load.
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    }

    // One 8-byte step of the running (not complemented) value.
    inline uint32_t Step8(uint32_t crc, const unsigned char* p)
    {
        const auto& t = kTables.slice;
        uint32_t lo = crc ^ Load32LE(p);
        uint32_t hi = Load32LE(p + 4);
        return t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
               t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }

    // Product of two polynomials modulo the CRC polynomial, bit-reflected
    // (the top bit is x^0).
    uint32_t MultiplyModPoly(uint32_t a, uint32_t b)
    {
        uint32_t product = 0;
        for (uint32_t m = 1u << 31; m != 0; m >>= 1)
        {
            if (a & m)
                product ^= b;
            b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
        }
        return product;
    }

    // x^bits modulo the CRC polynomial: feeding n zero bytes into a running value
    // multiplies it by x^(8n).
    uint32_t XPowerModPoly(uint64_t bits)
    {
        uint32_t result = 1u << 31;  // x^0
        uint32_t square = 1u << 30;  // x^1
        for (; bits != 0; bits >>= 1)
        {
            if (bits & 1)
                result = MultiplyModPoly(result, square);
            square = MultiplyModPoly(square, square);
        }
        return result;
    }

    // Below this the three-stream split does not pay for its combination step.
    const size_t kStreamSplitMinimum = 1024;
}

uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t count)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);

    if (count >= kStreamSplitMinimum)
    {
        // One chain of table lookups leaves the processor waiting on each step's
        // result. Three independent chains over three equal parts run side by
        // side; the CRC is linear, so the parts combine exactly:
        // feed(s, A B) = feed(s, A) * x^(8|B|) ^ feed(0, B).
        const size_t part = (count / 24) * 8;
        const unsigned char* p1 = p + part;
        const unsigned char* p2 = p1 + part;
        uint32_t c0 = crc, c1 = 0, c2 = 0;
        for (size_t offset = 0; offset < part; offset += 8)
        {
            c0 = Step8(c0, p + offset);
            c1 = Step8(c1, p1 + offset);
            c2 = Step8(c2, p2 + offset);
        }
        const uint32_t shift = XPowerModPoly((uint64_t)part * 8);
        crc = MultiplyModPoly(c0, shift) ^ c1;
        crc = MultiplyModPoly(crc, shift) ^ c2;
        p += 3 * part;
        count -= 3 * part;
    }

    for (; count >= 8; p += 8, count -= 8)
        crc = Step8(crc, p);
    while (count-- != 0)
        crc = kTables.slice[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}
