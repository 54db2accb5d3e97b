#pragma once
// Message digests in place of the platform's crypto library: MD5 and SHA-1
// over nettle. Any thread; no state.

#include <cstddef>
#include <cstdint>

enum
{
    kMD5DigestLength = 16,
    kSHA1DigestLength = 20,
};

// The digest of length bytes at data (null is allowed for length 0).
void PlatformComputeMD5(const void* data, size_t length, uint8_t digest[kMD5DigestLength]);
void PlatformComputeSHA1(const void* data, size_t length, uint8_t digest[kSHA1DigestLength]);
