#include <gtest/gtest.h>

#include <vector>
#include <zlib.h>

#include "Runtime/Utilities/CRC32.h"

namespace
{
    uint32_t CRCOf(const void* data, size_t size)
    {
        return CRCDone(CRCFeed(CRCBegin(), data, size));
    }
}

TEST(CRC32, CheckValue_MatchesStandard)
{
    EXPECT_EQ(0xCBF43926u, CRCOf("123456789", 9));
}

TEST(CRC32, NoBytes_IsZero)
{
    EXPECT_EQ(0u, CRCDone(CRCBegin()));
    EXPECT_EQ(0u, CRCOf(nullptr, 0));
}

TEST(CRC32, Table_IsTheBytewiseTableOfThePolynomial)
{
    EXPECT_EQ(0x00000000u, crc32_table[0]);
    EXPECT_EQ(0x77073096u, crc32_table[1]);
    EXPECT_EQ(0xEDB88320u, crc32_table[128]);
    EXPECT_EQ(0x2D02EF8Du, crc32_table[255]);
}

// Every length and misalignment around the 8-byte steps, and feeding in pieces,
// must agree with zlib.
TEST(CRC32, AnyLengthOffsetAndSplit_AgreesWithZlib)
{
    std::vector<unsigned char> data(4096 + 64);
    uint32_t state = 12345;
    for (unsigned char& b : data)
    {
        state = state * 1103515245u + 12345u;
        b = (unsigned char)(state >> 16);
    }
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 1023, 1024, 1025, 1049, 4096, 4096 + 56})
        {
            const unsigned char* p = data.data() + offset;
            uLong expected = crc32(crc32(0L, Z_NULL, 0), p, (uInt)length);
            EXPECT_EQ((uint32_t)expected, CRCOf(p, length)) << "offset " << offset << " length " << length;

            size_t split = length / 3;
            uint32_t running = CRCFeed(CRCBegin(), p, split);
            running = CRCFeed(running, p + split, length - split);
            EXPECT_EQ((uint32_t)expected, CRCDone(running)) << "split at " << split;
        }
    }
}
