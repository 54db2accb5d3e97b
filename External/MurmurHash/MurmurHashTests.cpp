#include <gtest/gtest.h>

#include <cstring>

#include "External/MurmurHash/MurmurHash.h"

namespace
{
    // The usual verification: hash keys {0}, {0,1}, ... {0..254} with seed 256 - i,
    // hash the concatenated results with seed 0 and read the first 4 bytes.
    template<typename Result, typename HashFunc>
    uint32_t VerificationCode(HashFunc hash)
    {
        unsigned char key[256];
        unsigned char results[256 * sizeof(Result)];
        for (int i = 0; i < 256; ++i)
        {
            key[i] = (unsigned char)i;
            Result r = hash(key, i, (Result)(256 - i));
            std::memcpy(&results[i * sizeof(Result)], &r, sizeof(Result));
        }
        Result final = hash(results, (int)sizeof(results), (Result)0);
        uint32_t code;
        std::memcpy(&code, &final, sizeof(code));
        return code;
    }
}

TEST(MurmurHash, MurmurHash64A_VerificationCode)
{
    EXPECT_EQ(0x1F0D3804u, VerificationCode<uint64_t>(MurmurHash64A));
}

TEST(MurmurHash, MurmurHash2A_VerificationCode)
{
    EXPECT_EQ(0x7FBD4396u, VerificationCode<uint32_t>(MurmurHash2A));
}

TEST(MurmurHash, NegativeLength_HashesLikeEmptyKey)
{
    const char key[] = "abc";
    EXPECT_EQ(MurmurHash64A(key, 0, 7), MurmurHash64A(key, -5, 7));
    EXPECT_EQ(MurmurHash2A(key, 0, 7), MurmurHash2A(key, -5, 7));
}
