#pragma once
// Small helpers shared by the solver's tests: a deterministic random source and
// box construction.

#include "External/Box2D/Collision/b2Collision.h"

// Linear congruential generator: the same sequence on every platform.
class b2TestRandom
{
public:
    explicit b2TestRandom(uint32 seed) : m_state(seed) {}

    // Uniform in [lo, hi).
    float Range(float lo, float hi)
    {
        m_state = m_state * 1664525u + 1013904223u;
        float unit = (float)(m_state >> 8) / (float)(1u << 24);
        return lo + (hi - lo) * unit;
    }

    int32 Index(int32 count) { return (int32)Range(0.0f, (float)count) % count; }

private:
    uint32 m_state;
};

inline b2AABB b2TestBox(float x0, float y0, float x1, float y1)
{
    b2AABB box;
    box.lowerBound.Set(x0, y0);
    box.upperBound.Set(x1, y1);
    return box;
}

inline b2AABB b2TestRandomBox(b2TestRandom& random, float worldExtent, float maxSize)
{
    float x = random.Range(-worldExtent, worldExtent);
    float y = random.Range(-worldExtent, worldExtent);
    float w = random.Range(0.1f, maxSize);
    float h = random.Range(0.1f, maxSize);
    return b2TestBox(x, y, x + w, y + h);
}
