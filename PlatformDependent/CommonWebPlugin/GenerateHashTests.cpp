#include "PlatformDependent/CommonWebPlugin/GenerateHash.h"

#include <gtest/gtest.h>

#include <string>

TEST(GenerateHash, MatchesThePublishedVectors_InFortyLowercaseDigits)
{
    struct Case
    {
        std::string input;
        const char* digest;
    } cases[] = {
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
        { std::string("\0\0\0", 3), "29e2dcfbb16f63bb0254df7585a15bb6fb5e927d" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.digest, GenerateHash(c.input.data(), c.input.size())) << c.input.size();
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", GenerateHash(nullptr, 0));
}
