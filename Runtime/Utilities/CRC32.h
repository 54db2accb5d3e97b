#pragma once
// CRC-32 as in IEEE 802.3 and zlib (reflected polynomial 0xEDB88320), used to
// check the integrity of downloaded and stored archives.
//
//   uint32_t crc = CRCBegin();
//   crc = CRCFeed(crc, data, size);   // as many times as needed
//   uint32_t value = CRCDone(crc);
//
// Pure functions over constant tables: callable from any thread. On x86-64
// processors with carry-less multiplication CRCFeed folds 64 bytes per step;
// elsewhere, and for short inputs and tails, it uses slicing tables. Both give
// the same results.

#include <cstddef>
#include <cstdint>

// The single-byte table of the polynomial (entry i: CRC of the byte i).
extern const uint32_t crc32_table[256];

inline uint32_t CRCBegin() { return 0xFFFFFFFFu; }

// Feeds count bytes into the running value and returns the new running value.
uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t count);

inline uint32_t CRCDone(uint32_t crc) { return ~crc; }

// For tests only: forces the implementation CRCFeed uses, process-wide.
// kCRC32Automatic restores the choice made from the processor's features.
// Returns false, changing nothing, when this processor lacks the one asked for.
enum CRC32Implementation
{
    kCRC32Automatic,
    kCRC32Portable,
    kCRC32CarrylessMultiply,
};
bool CRC32SetImplementationForTests(CRC32Implementation implementation);
