#include "Runtime/Utilities/CRC32.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define CRC_HAS_FOLDING 1
#else
#define CRC_HAS_FOLDING 0
#endif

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
    constexpr uint32_t MultiplyModPoly(uint32_t a, uint32_t b)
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
    constexpr uint32_t XPowerModPoly(uint64_t bits)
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

    uint32_t FeedPortable(uint32_t crc, const void* bytes, size_t count)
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

#if CRC_HAS_FOLDING
    // Carry-less multiplication folding.
    //
    // Sixteen bytes loaded little-endian into a 128-bit register X hold, bit j,
    // the coefficient of x^(127-j) (bit 0 of the first byte is the highest
    // power, as in the byte table). Its low 64 bits are then the high half H
    // and its high 64 bits the low half L: X = H x^64 + L. The CRC only depends
    // on the data modulo the polynomial, so a register can be carried forward
    // over the next T bits of data as
    //     X x^T = H x^(64+T) + L x^T == H (x^(64+T) mod P) + L (x^T mod P),
    // two 64 x 32-bit carry-less products that fit in 128 bits again; it is then
    // added to the data T bits on.
    //
    // In this bit order a 64-bit lane holds x^(63-i) in bit i, and the 128-bit
    // product of two lanes, read the same way, is their product times x. So the
    // constant for a power x^n is x^(n-1) mod P, which XPowerModPoly returns
    // reflected in 32 bits (x^(31-i) in bit i); shifted into the top of a lane
    // it reads as the same polynomial.
    constexpr uint64_t FoldConstant(uint64_t power)
    {
        return (uint64_t)XPowerModPoly(power - 1) << 32;
    }

    // Four registers in flight cover the multiplier's latency; each is carried
    // over the 64 bytes the other three and it take per step.
    constexpr uint64_t kFold512High = FoldConstant(64 + 512);
    constexpr uint64_t kFold512Low = FoldConstant(512);
    constexpr uint64_t kFold128High = FoldConstant(64 + 128);
    constexpr uint64_t kFold128Low = FoldConstant(128);

    // The folding starts from four registers of data; shorter inputs take the
    // table path.
    const size_t kFoldingMinimum = 64;

#define CRC_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

    // x carried over T bits, with constants (x^(64+T), x^T) in (low, high).
    CRC_FOLDING_TARGET inline __m128i Fold(__m128i x, __m128i constants)
    {
        return _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11));
    }

    CRC_FOLDING_TARGET inline __m128i Load128(const unsigned char* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    CRC_FOLDING_TARGET uint32_t FeedFolding(uint32_t crc, const void* bytes, size_t count)
    {
        if (count < kFoldingMinimum)
            return FeedPortable(crc, bytes, count);
        const unsigned char* p = static_cast<const unsigned char*>(bytes);

        // A running value s over data D equals the value from zero over D with s
        // added to its first four bytes.
        __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128((int)crc));
        __m128i x1 = Load128(p + 16);
        __m128i x2 = Load128(p + 32);
        __m128i x3 = Load128(p + 48);
        p += 64;
        count -= 64;

        const __m128i fold512 = _mm_set_epi64x((long long)kFold512Low, (long long)kFold512High);
        for (; count >= 64; p += 64, count -= 64)
        {
            x0 = _mm_xor_si128(Fold(x0, fold512), Load128(p));
            x1 = _mm_xor_si128(Fold(x1, fold512), Load128(p + 16));
            x2 = _mm_xor_si128(Fold(x2, fold512), Load128(p + 32));
            x3 = _mm_xor_si128(Fold(x3, fold512), Load128(p + 48));
        }

        const __m128i fold128 = _mm_set_epi64x((long long)kFold128Low, (long long)kFold128High);
        __m128i x = _mm_xor_si128(Fold(x0, fold128), x1);
        x = _mm_xor_si128(Fold(x, fold128), x2);
        x = _mm_xor_si128(Fold(x, fold128), x3);
        for (; count >= 16; p += 16, count -= 16)
            x = _mm_xor_si128(Fold(x, fold128), Load128(p));

        // x is congruent to all data so far and ends where it ends; the CRC of
        // its 16 bytes from zero is therefore the running value here.
        unsigned char last[16];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x);
        crc = FeedPortable(0, last, sizeof(last));
        return FeedPortable(crc, p, count);
    }

#undef CRC_FOLDING_TARGET

    bool HasFolding()
    {
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }
#endif

    typedef uint32_t (*FeedFunction)(uint32_t crc, const void* bytes, size_t count);

    FeedFunction AutomaticFeed()
    {
#if CRC_HAS_FOLDING
        if (HasFolding())
            return FeedFolding;
#endif
        return FeedPortable;
    }

    uint32_t FeedFirst(uint32_t crc, const void* bytes, size_t count);

    // Starts at FeedFirst, which picks the implementation on the first call
    // (racing first calls pick the same one). Constant-initialized, so it is
    // valid even for callers running before this file's static initialization.
    std::atomic<FeedFunction> s_Feed{FeedFirst};

    uint32_t FeedFirst(uint32_t crc, const void* bytes, size_t count)
    {
        const FeedFunction feed = AutomaticFeed();
        s_Feed.store(feed, std::memory_order_relaxed);
        return feed(crc, bytes, count);
    }
}

uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t count)
{
    return s_Feed.load(std::memory_order_relaxed)(crc, bytes, count);
}

bool CRC32SetImplementationForTests(CRC32Implementation implementation)
{
    switch (implementation)
    {
        case kCRC32Automatic:
            s_Feed.store(AutomaticFeed(), std::memory_order_relaxed);
            return true;
        case kCRC32Portable:
            s_Feed.store(FeedPortable, std::memory_order_relaxed);
            return true;
        case kCRC32CarrylessMultiply:
#if CRC_HAS_FOLDING
            if (!HasFolding())
                return false;
            s_Feed.store(FeedFolding, std::memory_order_relaxed);
            return true;
#else
            return false;
#endif
    }
    return false;
}
