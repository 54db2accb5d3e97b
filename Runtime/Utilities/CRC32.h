#pragma once
// CRC-32 as in IEEE 802.3 and zlib (reflected polynomial 0xEDB88320), used to
// check the integrity of downloaded and stored archives.
//
//   uint32_t crc = CRCBegin();
//   crc = CRCFeed(crc, data, size);   // as many times as needed
//   uint32_t value = CRCDone(crc);
//
// Pure functions over constant tables: callable from any thread.

#include <cstddef>
#include <cstdint>

// The single-byte table of the polynomial (entry i: CRC of the byte i).
extern const uint32_t crc32_table[256];

inline uint32_t CRCBegin() { return 0xFFFFFFFFu; }

// Feeds count bytes into the running value and returns the new running value.
uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t count);

inline uint32_t CRCDone(uint32_t crc) { return ~crc; }
