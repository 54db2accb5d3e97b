#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Utilities/SpookyV2.h"

namespace
{
    // The usual test message: byte i holds i + 128.
    std::vector<unsigned char> TestMessage(size_t length)
    {
        std::vector<unsigned char> message(length);
        for (size_t i = 0; i < length; ++i)
            message[i] = (unsigned char)(i + 128);
        return message;
    }

    uint32_t Hash32(const std::vector<unsigned char>& message, uint32_t seed)
    {
        uint64_t h1 = seed, h2 = seed;
        SpookyHash::Hash128(message.data(), message.size(), &h1, &h2);
        return (uint32_t)h1;
    }
}

TEST(SpookyHash, ShortMessages_MatchPublishedValues)
{
    const uint32_t expected[16] = {
        0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233,
        0xee193982, 0x54f86f29, 0xc8772d36, 0x9ed60886, 0x5f23d1da, 0x1ed9f474, 0xf2ef0c89, 0x83ec01f9,
    };
    for (size_t length = 0; length < 16; ++length)
        EXPECT_EQ(expected[length], Hash32(TestMessage(length), 0)) << "length " << length;
}

TEST(SpookyHash, Below192Bytes_TakesTheShortPath)
{
    for (size_t length : {16, 31, 32, 100, 191})
    {
        std::vector<unsigned char> message = TestMessage(length);
        uint64_t a1 = 1, a2 = 2, b1 = 1, b2 = 2;
        SpookyHash::Hash128(message.data(), length, &a1, &a2);
        SpookyHash::Short(message.data(), length, &b1, &b2);
        EXPECT_EQ(b1, a1) << "length " << length;
        EXPECT_EQ(b2, a2) << "length " << length;
    }
}

TEST(SpookyHash, From192Bytes_TakesTheLongPath)
{
    for (size_t length : {192, 193, 300})
    {
        std::vector<unsigned char> message = TestMessage(length);
        uint64_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        SpookyHash::Hash128(message.data(), length, &a1, &a2);
        SpookyHash::Short(message.data(), length, &b1, &b2);
        EXPECT_TRUE(a1 != b1 || a2 != b2) << "length " << length;
    }
}

// Values pinned on both sides of the short/long boundary, seed 0: a change to
// either path changes them.
TEST(SpookyHash, BoundaryLengths_PinnedValues)
{
    struct Case { size_t length; uint64_t h1; uint64_t h2; };
    const Case cases[] = {
        {191, 0x57067b56e13d9e19ull, 0x2f4af0dc8be304d6ull},
        {192, 0x246ed6ee77e012bdull, 0xd3aeed226839e477ull},
        {193, 0x2cc90c582d05114cull, 0x8d535d63e790b65cull},
        {288, 0x4371099947880140ull, 0x34556b92bc6745a9ull},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> message = TestMessage(c.length);
        uint64_t h1 = 0, h2 = 0;
        SpookyHash::Hash128(message.data(), c.length, &h1, &h2);
        EXPECT_EQ(c.h1, h1) << "length " << c.length;
        EXPECT_EQ(c.h2, h2) << "length " << c.length;
    }
}

TEST(SpookyHash, UnalignedInput_GivesSameResult)
{
    std::vector<unsigned char> message = TestMessage(300);
    std::vector<unsigned char> shifted(301);
    std::memcpy(shifted.data() + 1, message.data(), 300);
    for (size_t length : {13, 191, 192, 300})
    {
        uint64_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        SpookyHash::Hash128(message.data(), length, &a1, &a2);
        SpookyHash::Hash128(shifted.data() + 1, length, &b1, &b2);
        EXPECT_EQ(a1, b1);
        EXPECT_EQ(a2, b2);
    }
}
