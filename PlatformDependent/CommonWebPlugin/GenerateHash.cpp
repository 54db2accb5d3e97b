#include "PlatformDependent/CommonWebPlugin/GenerateHash.h"

#include "Platform/Digest/PlatformDigest.h"
#include "Runtime/Utilities/Word.h"

std::string GenerateHash(const void* bytes, size_t count)
{
    uint8_t digest[kSHA1DigestLength];
    PlatformComputeSHA1(bytes, count, digest);
    return BytesToHexString(digest, kSHA1DigestLength);
}
