#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

namespace
{
    // Runs each case once per implementation and restores the automatic choice.
    class CRC32Implementations : public ::testing::TestWithParam<CRC32Implementation>
    {
    protected:
        void SetUp() override
        {
            if (!CRC32SetImplementationForTests(GetParam()))
                GTEST_SKIP() << "this processor lacks the implementation";
        }
        void TearDown() override { CRC32SetImplementationForTests(kCRC32Automatic); }
    };

    struct Random
    {
        uint64_t state;
        uint32_t Next()
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return (uint32_t)(state >> 33);
        }
        size_t Below(size_t limit) { return limit == 0 ? 0 : (size_t)Next() % limit; }
    };

    std::vector<unsigned char> RandomBytes(size_t size, uint64_t seed)
    {
        std::vector<unsigned char> data(size);
        Random random = { seed };
        for (unsigned char& b : data)
            b = (unsigned char)random.Next();
        return data;
    }

    uint32_t ZlibCRC(const unsigned char* p, size_t length)
    {
        return (uint32_t)crc32(crc32(0L, Z_NULL, 0), p, (uInt)length);
    }

    // Feeds in pieces whose sizes are drawn below maxPiece (zero included).
    uint32_t FeedInPieces(const unsigned char* p, size_t length, size_t maxPiece, Random& random)
    {
        uint32_t running = CRCBegin();
        while (length > 0)
        {
            size_t piece = std::min(length, random.Below(maxPiece + 1));
            running = CRCFeed(running, p, piece);
            p += piece;
            length -= piece;
        }
        return CRCDone(running);
    }
}

TEST_P(CRC32Implementations, EveryLengthUpTo4096_AtRandomAlignmentsAndSplits_AgreesWithZlib)
{
    const size_t kMaxLength = 4096;
    const std::vector<unsigned char> data = RandomBytes(kMaxLength + 16, 7);
    Random random = { 99 };
    for (size_t length = 0; length <= kMaxLength; ++length)
    {
        const unsigned char* p = data.data() + random.Below(16);
        const uint32_t expected = ZlibCRC(p, length);
        ASSERT_EQ(expected, CRCOf(p, length)) << "length " << length;

        // Two pieces at a random point, then up to three with a random third.
        const size_t split = random.Below(length + 1);
        uint32_t running = CRCFeed(CRCBegin(), p, split);
        ASSERT_EQ(expected, CRCDone(CRCFeed(running, p + split, length - split)))
            << "length " << length << " split at " << split;
        const size_t second = random.Below(length - split + 1);
        running = CRCFeed(running, p + split, second);
        running = CRCFeed(running, p + split + second, length - split - second);
        ASSERT_EQ(expected, CRCDone(running)) << "length " << length << " splits at " << split << ", " << split + second;
    }
}

TEST_P(CRC32Implementations, LargeInputs_WholeAndInPieces_AgreeWithZlib)
{
    const std::vector<unsigned char> data = RandomBytes((3u << 20) + 64, 11);
    Random random = { 5 };
    for (size_t length : {(size_t)(1u << 20), (size_t)(1u << 20) + 13, (size_t)(3u << 20) + 49})
    {
        const unsigned char* p = data.data() + random.Below(16);
        const uint32_t expected = ZlibCRC(p, length);
        EXPECT_EQ(expected, CRCOf(p, length)) << "length " << length;
        EXPECT_EQ(expected, FeedInPieces(p, length, 100000, random)) << "length " << length;
    }
    // Many short pieces, each below or just above where folding starts.
    const size_t prefix = 200000 + 7;
    EXPECT_EQ(ZlibCRC(data.data() + 3, prefix), FeedInPieces(data.data() + 3, prefix, 100, random));
}

INSTANTIATE_TEST_SUITE_P(CRC32, CRC32Implementations, ::testing::Values(kCRC32Portable, kCRC32CarrylessMultiply),
                         [](const ::testing::TestParamInfo<CRC32Implementation>& info) {
                             return std::string(info.param == kCRC32Portable ? "Portable" : "CarrylessMultiply");
                         });
