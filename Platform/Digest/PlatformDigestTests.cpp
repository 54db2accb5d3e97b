#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Platform/Digest/PlatformDigest.h"

namespace
{
    std::string Hex(const uint8_t* bytes, size_t length)
    {
        std::string text;
        char pair[3];
        for (size_t i = 0; i < length; ++i)
        {
            snprintf(pair, sizeof(pair), "%02x", bytes[i]);
            text += pair;
        }
        return text;
    }

    struct Vector
    {
        std::string message;
        const char* digest;
    };
}

TEST(PlatformDigest, MD5_MatchesTheReferenceVectors)
{
    const Vector vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector& vector : vectors)
    {
        uint8_t digest[kMD5DigestLength];
        PlatformComputeMD5(vector.message.data(), vector.message.size(), digest);
        EXPECT_EQ(vector.digest, Hex(digest, sizeof(digest))) << '"' << vector.message << '"';
    }
}

TEST(PlatformDigest, SHA1_MatchesTheReferenceVectors)
{
    const Vector vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Vector& vector : vectors)
    {
        uint8_t digest[kSHA1DigestLength];
        PlatformComputeSHA1(vector.message.data(), vector.message.size(), digest);
        EXPECT_EQ(vector.digest, Hex(digest, sizeof(digest))) << vector.message.size() << " bytes";
    }
}

TEST(PlatformDigest, EmptyInputMayBeNull)
{
    uint8_t digest[kMD5DigestLength];
    PlatformComputeMD5(nullptr, 0, digest);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Hex(digest, sizeof(digest)));
}
