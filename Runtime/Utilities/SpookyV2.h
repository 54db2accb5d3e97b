#pragma once
// SpookyHash V2: a 128-bit non-cryptographic hash for content hashes
// (Hash128). Messages shorter than 192 bytes take the short path.
//
// Callers build a Hash128 by starting with both seeds 0 and feeding each field
// in turn: the output of one call is the seed pair of the next. Results are
// the same on every little-endian target; input needs no alignment.

#include <cstddef>
#include <cstdint>

class SpookyHash
{
public:
    // Hashes length bytes; *hash1 and *hash2 are the seeds on entry and the
    // two 64-bit halves of the result on return.
    static void Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

    // The short path on its own (any length; Hash128 uses it below 192 bytes).
    static void Short(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

    // Final mixing of the long path: adds the 12 words of data (one block) into
    // the state and mixes it three times.
    static void End(const uint64_t* data, uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3,
                    uint64_t& h4, uint64_t& h5, uint64_t& h6, uint64_t& h7,
                    uint64_t& h8, uint64_t& h9, uint64_t& h10, uint64_t& h11);

    static constexpr size_t kNumVars = 12;
    static constexpr size_t kBlockSize = kNumVars * 8;   // bytes per long-path block
    static constexpr size_t kBufSize = 2 * kBlockSize;   // below this, the short path
};
