#include "Runtime/Math/Gradient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Reads the plain binary layout of a gradient: a byte cursor with alignment.
struct PlainBinaryReader
{
    const uint8_t* begin;
    size_t offset = 0;

    bool IsReading() const { return true; }
    template<class T>
    void Transfer(T& value, const char*, int)
    {
        std::memcpy(&value, begin + offset, sizeof(T));
        offset += sizeof(T);
    }
    void Align() { offset = (offset + 3) & ~size_t(3); }
};

std::vector<uint8_t> GradientBytes(const ColorRGBA32 (&keys)[8], const uint16_t (&ctimes)[8], const uint16_t (&atimes)[8],
                                   uint8_t colorCount, uint8_t alphaCount)
{
    std::vector<uint8_t> bytes(68, 0);
    std::memcpy(bytes.data(), keys, 32);
    std::memcpy(bytes.data() + 32, ctimes, 16);
    std::memcpy(bytes.data() + 48, atimes, 16);
    bytes[64] = colorCount;
    bytes[65] = alphaCount;
    return bytes;
}

GradientNEW Read(const std::vector<uint8_t>& bytes)
{
    GradientNEW gradient;
    PlainBinaryReader reader{bytes.data()};
    gradient.Transfer(reader);
    EXPECT_EQ(68u, reader.offset);
    return gradient;
}
}

TEST(Gradient, Default_IsTwoWhiteOpaqueKeysOfEachKind)
{
    GradientNEW gradient;
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), gradient.m_Keys[1]);
    EXPECT_EQ(65535, gradient.m_ColorTimes[1]);
    EXPECT_EQ(65535, gradient.m_AlphaTimes[1]);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), gradient.m_Keys[2]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), gradient.EvaluateAtTime(30000));
}

TEST(Gradient, Read_WithOneKeyOfEachKind_RepairsToTwoEqualKeys)
{
    const ColorRGBA32 keys[8] = {ColorRGBA32(10, 20, 30, 40), ColorRGBA32(99, 99, 99, 99)};
    const uint16_t ctimes[8] = {1234, 5};
    const uint16_t atimes[8] = {777, 6};
    GradientNEW gradient = Read(GradientBytes(keys, ctimes, atimes, 1, 0));
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), gradient.m_Keys[1]);
    EXPECT_EQ(0, gradient.m_ColorTimes[0]);
    EXPECT_EQ(65535, gradient.m_ColorTimes[1]);
    EXPECT_EQ(0, gradient.m_AlphaTimes[0]);
    EXPECT_EQ(65535, gradient.m_AlphaTimes[1]);
    for (uint32_t t : {0u, 100u, 40000u, 65535u})
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), gradient.EvaluateAtTime(t)) << t;
}

TEST(Gradient, Read_WithCountsAboveEight_ClampsAndEvaluatesInsideTheKeys)
{
    ColorRGBA32 keys[8];
    uint16_t ctimes[8];
    uint16_t atimes[8];
    for (int i = 0; i < 8; ++i)
    {
        keys[i] = ColorRGBA32((uint8_t)(i * 30), 0, 0, 255);
        ctimes[i] = atimes[i] = (uint16_t)(i * 9000);
    }
    GradientNEW gradient = Read(GradientBytes(keys, ctimes, atimes, 200, 9));
    EXPECT_EQ(8, gradient.m_NumColorKeys);
    EXPECT_EQ(8, gradient.m_NumAlphaKeys);
    EXPECT_EQ(ColorRGBA32(210, 0, 0, 255), gradient.EvaluateAtTime(65535));

    OptimizedGradient optimized;
    gradient.InitializeOptimized(optimized);
    EXPECT_EQ(8u, optimized.keyCount);
}

TEST(Gradient, EvaluateAtTime_InterpolatesPackedChannelsWithFloor)
{
    GradientNEW gradient;
    gradient.m_Keys[0] = ColorRGBA32(0, 255, 100, 0);
    gradient.m_Keys[1] = ColorRGBA32(255, 0, 101, 200);
    // Half way: fraction 128 of 256; falling channels round toward minus infinity.
    const ColorRGBA32 mid = gradient.EvaluateAtTime(32768);
    EXPECT_EQ(ColorRGBA32(127, 127, 100, 100), mid);
    EXPECT_EQ(gradient.m_Keys[0], gradient.EvaluateAtTime(0));
    EXPECT_EQ(gradient.m_Keys[1], gradient.EvaluateAtTime(65535));

    // Alpha follows its own key times: colour keys at 0/65535, alpha keys at 0/16384.
    gradient.m_AlphaTimes[1] = 16384;
    EXPECT_EQ(200, gradient.EvaluateAtTime(32768).a);
    EXPECT_EQ(100, gradient.EvaluateAtTime(8192).a);
}

TEST(Gradient, InitializeOptimized_MergesKeyTimesAndPrecomputesSpans)
{
    GradientNEW shared;
    OptimizedGradient optimized;
    shared.InitializeOptimized(optimized);
    ASSERT_EQ(2u, optimized.keyCount);
    EXPECT_EQ(0u, optimized.times[0]);
    EXPECT_EQ(65535u, optimized.times[1]);
    EXPECT_EQ(257u, optimized.rcp[1]);

    GradientNEW gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_ColorTimes[1] = 40000;
    gradient.m_ColorTimes[2] = 65535;
    gradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(200, 100, 50, 0);
    gradient.m_Keys[2] = ColorRGBA32(255, 255, 255, 255);
    gradient.m_NumAlphaKeys = 3;
    gradient.m_AlphaTimes[1] = 10000;
    gradient.m_AlphaTimes[2] = 65535;
    gradient.InitializeOptimized(optimized);
    const uint32_t times[] = {0, 10000, 40000, 65535};
    ASSERT_EQ(4u, optimized.keyCount);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(times[k], optimized.times[k]);
        EXPECT_EQ(gradient.EvaluateAtTime(times[k]), optimized.colors[k]);
        if (k > 0)
        {
            EXPECT_EQ(0x1000000u / (times[k] - times[k - 1]) + 1, optimized.rcp[k]);
        }
    }
    // Alpha at 40000 lies 30000 of 55535 into the rising alpha segment: fraction 138.
    EXPECT_EQ(ColorRGBA32(200, 100, 50, 137), optimized.colors[2]);
}
