#include "Platform/Digest/PlatformDigest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

void PlatformComputeMD5(const void* data, size_t length, uint8_t digest[kMD5DigestLength])
{
    md5_ctx context;
    md5_init(&context);
    if (length > 0)
        md5_update(&context, length, static_cast<const uint8_t*>(data));
    md5_digest(&context, kMD5DigestLength, digest);
}

void PlatformComputeSHA1(const void* data, size_t length, uint8_t digest[kSHA1DigestLength])
{
    sha1_ctx context;
    sha1_init(&context);
    if (length > 0)
        sha1_update(&context, length, static_cast<const uint8_t*>(data));
    sha1_digest(&context, kSHA1DigestLength, digest);
}
