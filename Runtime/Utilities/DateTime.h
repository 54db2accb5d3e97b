#pragma once
// The engine's date-time record, as stored in serialized data.

#include <cstdint>

struct DateTime
{
    uint16_t highSeconds = 0;  // bits 32 to 47 of the seconds
    uint16_t fraction = 0;
    uint32_t lowSeconds = 0;   // bits 0 to 31 of the seconds
};

// Stores the seconds as they are (no change of epoch); the fraction becomes 0.
inline void UnixTimeToZuvevTime(int64_t seconds, DateTime& out)
{
    out.highSeconds = (uint16_t)((uint64_t)seconds >> 32);
    out.lowSeconds = (uint32_t)(uint64_t)seconds;
    out.fraction = 0;
}
