#pragma once
// The engine's pseudo-random generator: xorshift with four 32-bit words of state.
// No lock: each thread that draws numbers owns its own Rand. The shared instance
// (GetScriptingRand) belongs to the main thread.

#include <cstdint>

#include "Runtime/Math/Vector2.h"

class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253U + 1U;
        z = y * 1812433253U + 1U;
        w = z * 1812433253U + 1U;
    }

    uint32_t NextUInt()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // In [0, 1], both ends included (1 when the low 23 bits are all ones).
    float NextFloat() { return (float)(NextUInt() & 0x7FFFFFU) * 1.19209304e-7F; }

    uint32_t x, y, z, w;
};

// t * min + (1 - t) * max with t = NextFloat: a draw of t = 0 gives max.
inline float RangedRandom(Rand& r, float min, float max)
{
    const float t = r.NextFloat();
    return t * min + (1.0F - t) * max;
}

// In [min, max) when min < max, in (max, min] when max < min; min without drawing
// when they are equal.
inline int RangedRandom(Rand& r, int min, int max)
{
    // Differences and offsets in unsigned 32-bit arithmetic: no overflow for any pair.
    if (min < max)
        return (int)((uint32_t)min + r.NextUInt() % ((uint32_t)max - (uint32_t)min));
    if (max < min)
        return (int)((uint32_t)min - r.NextUInt() % ((uint32_t)min - (uint32_t)max));
    return min;
}

// Uniform over the disc: the angle from the first draw, the radius from the second.
inline Vector2f RandomPointInsideUnitCircle(Rand& r)
{
    const float angle = RangedRandom(r, 0.0F, 6.2831855F);
    const float radius = Sqrt(RangedRandom(r, 0.0F, 1.0F));
    return Vector2f(std::cos(angle) * radius, std::sin(angle) * radius);
}

// The shared generator behind the script API, seeded with the calendar time at
// program start. Inline: every script draw reaches it.
extern Rand gScriptingRand;
inline Rand& GetScriptingRand() { return gScriptingRand; }
