#pragma once
// Random data and guarded output buffers for the mesh kernel tests.

#include "Runtime/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace kerneltest
{
const uint8_t kGuardByte = 0xCD;
const size_t kGuardSize = 64;

// An output buffer followed by a guard region that no kernel may touch.
struct GuardedOutput
{
    explicit GuardedOutput(size_t size) : bytes(size + kGuardSize, kGuardByte), payload(size) {}
    uint8_t* data() { return bytes.data(); }
    bool GuardIntact() const
    {
        for (size_t i = payload; i < bytes.size(); ++i)
            if (bytes[i] != kGuardByte)
                return false;
        return true;
    }
    float FloatAt(size_t offset) const { float f; std::memcpy(&f, bytes.data() + offset, 4); return f; }
    uint32_t WordAt(size_t offset) const { uint32_t w; std::memcpy(&w, bytes.data() + offset, 4); return w; }

    std::vector<uint8_t> bytes;
    size_t payload;
};

inline void FillRandom(std::mt19937& rng, float* data, size_t count, float range = 10.0F)
{
    std::uniform_real_distribution<float> dist(-range, range);
    for (size_t i = 0; i < count; ++i)
        data[i] = dist(rng);
}

inline Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    Matrix4x4f m;
    FillRandom(rng, m.GetPtr(), 16, 2.0F);
    return m;
}

// Relative comparison: kernels and references may round differently.
inline void ExpectNearFloat(float expected, float actual, const char* what, size_t index)
{
    const float tolerance = 1e-5F * (1.0F + std::fabs(expected));
    EXPECT_NEAR(expected, actual, tolerance) << what << " at " << index;
}
}
