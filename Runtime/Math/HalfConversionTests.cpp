#include "Runtime/Math/HalfConversion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{
struct HalfCase
{
    float input;
    uint16_t expected;
};

float FloatFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}
}

TEST(FloatToHalf, SharedConverter_IsBuiltAtStartUp_OthersOnFirstUseFromAnyThread)
{
    EXPECT_TRUE(g_FloatToHalf.AreTablesBuilt()) << "before any conversion";

    // Threads that race on a fresh converter's first use all see whole tables.
    FloatToHalfConverter converter;
    EXPECT_FALSE(converter.AreTablesBuilt());
    std::atomic<int> wrong{0};
    std::atomic<int> waiting{8};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&converter, &wrong, &waiting, t] {
            // All start together, so the first uses meet.
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (uint32_t h = (uint32_t)t; h < 0x7C00; h += 97)
                if (converter.Convert(HalfToFloat((uint16_t)h)) != h)
                    wrong.fetch_add(1);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_TRUE(converter.AreTablesBuilt());
}

TEST(FloatToHalf, Convert_TruncatesAndSaturatesPerTable)
{
    const HalfCase cases[] = {
        {1.0f, 0x3C00},
        {-1.0f, 0xBC00},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f + 3.0f / 4096.0f, 0x3C00},     // truncated, not rounded up to 0x3C01
        {65504.0f, 0x7BFF},                  // largest half
        {65520.0f, 0x7BFF},                  // a rounding converter gives infinity here
        {65536.0f, 0x7C00},
        {-1e20f, 0xFC00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {1e-8f, 0x0000},
        {-1e-8f, 0x8000},
        {std::ldexp(1.0f, -24), 0x0001},     // smallest denormal
        {std::ldexp(1.0f, -14), 0x0400},     // smallest normal
        {std::ldexp(1.0f, -15), 0x0200},
        {std::ldexp(1.0f, -25), 0x0000},
        {FloatFromBits(0x7FC00000u), 0x7E00}, // quiet NaN keeps its top mantissa bits
    };
    for (const HalfCase& c : cases)
        EXPECT_EQ(c.expected, g_FloatToHalf.Convert(c.input)) << "input " << c.input;
}

TEST(FloatToHalf, EveryHalf_RoundTripsThroughWideningAndConvert)
{
    FloatToHalfConverter converter;
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        const uint16_t half = static_cast<uint16_t>(h);
        const float widened = HalfToFloat(half);
        ASSERT_EQ(half, converter.Convert(widened)) << "half 0x" << std::hex << h;
    }
}

TEST(FloatToHalf, ArrayConvert_MatchesSingleConversionsAndStopsAtCount)
{
    FloatToHalfConverter converter;
    const float source[] = {0.5f, -2.0f, 3.14159f, 1e6f, -1e-30f};
    std::vector<uint16_t> destination(6, 0xABCD);
    converter.Convert(source, destination.data(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_FloatToHalf.Convert(source[i]), destination[i]);
    EXPECT_EQ(0xABCD, destination[5]);
}

TEST(FloatToHalf, HalfToFloat_IsExactForKnownValues)
{
    EXPECT_EQ(1.0f, HalfToFloat(0x3C00));
    EXPECT_EQ(65504.0f, HalfToFloat(0x7BFF));
    EXPECT_EQ(std::ldexp(1.0f, -24), HalfToFloat(0x0001));
    EXPECT_TRUE(std::isinf(HalfToFloat(0xFC00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}
