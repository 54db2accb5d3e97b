#include "PlatformDependent/CommonWebPlugin/GenerateHash.h"

#include "Platform/Digest/PlatformDigest.h"

std::string GenerateHash(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    uint8_t digest[kSHA1DigestLength];
    PlatformComputeSHA1(bytes, count, digest);
    std::string text(2 * kSHA1DigestLength, '0');
    for (int i = 0; i < kSHA1DigestLength; ++i)
    {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return text;
}
