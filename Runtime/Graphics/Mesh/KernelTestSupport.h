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

// Influence records of any bone count as raw bytes, in the kernels' layout.
inline std::vector<uint8_t> RandomInfluences(std::mt19937& rng, int bones, size_t count, int boneCount)
{
    std::uniform_int_distribution<int> pick(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0F, 1.0F);
    const size_t recordSize = bones == 1 ? 4 : bones * 8;
    std::vector<uint8_t> bytes(recordSize * count);
    for (size_t v = 0; v < count; ++v)
    {
        uint8_t* record = bytes.data() + v * recordSize;
        for (int b = 0; b < bones; ++b)
        {
            const int32_t index = pick(rng);
            const float w = weight(rng);
            if (bones == 1)
                std::memcpy(record, &index, 4);
            else
            {
                std::memcpy(record + b * 4, &w, 4);
                std::memcpy(record + bones * 4 + b * 4, &index, 4);
            }
        }
    }
    return bytes;
}

// Relative comparison: kernels and references may round differently.
inline void ExpectNearFloat(float expected, float actual, const char* what, size_t index)
{
    const float tolerance = 1e-5F * (1.0F + std::fabs(expected));
    EXPECT_NEAR(expected, actual, tolerance) << what << " at " << index;
}
}
