#pragma once
// MurmurHash2 family: fast non-cryptographic hashes for hash tables and state
// keys. Blocks are read little-endian, so results are the same on every target.

#include <cstdint>

// The 64-bit variant. len must not be negative.
uint64_t MurmurHash64A(const void* key, int len, uint64_t seed);

// The incremental variant (tail and length mixed like blocks).
uint32_t MurmurHash2A(const void* key, int len, uint32_t seed);
