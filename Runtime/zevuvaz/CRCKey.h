#pragma once
// Name keys: the runtime names every parameter, state, path and attribute by
// the standard CRC-32 of its bytes (the one CRC of Runtime/Utilities/CRC32.h),
// and keeps the 103 names it refers to itself in a reserved keyword table.
//
// Threads: any; the table is built once, on the first call from whichever thread.

#include <cstddef>
#include <cstdint>

namespace zevuvaz
{
// The CRC-32 key of a text (without its terminator) or of a byte run.
uint32_t crc32(const char* text);
uint32_t crc32(const void* bytes, size_t count);

// Indices of the reserved names other code asks for (the rest are
// referred to by their position in the table).
enum eString
{
    eT = 0,
    eGravityWeight = 43,
    ePositionX = 92,
    ePositionY,
    ePositionZ,
    eQuaternionX,
    eQuaternionY,
    eQuaternionZ,
    eQuaternionW,
    eScaleX,
    eScaleY,
    eScaleZ,
    eDynamicCurve,
    eLastString
};

struct ReservedKeyword
{
    uint32_t id;
    const char* str;
};

// The 103 entries, index = eString value.
const ReservedKeyword* ReserveKeywordTable();
// The key of a reserved name; index must be below eLastString.
uint32_t CRCKey(eString index);
}
