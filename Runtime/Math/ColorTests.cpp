#include "Runtime/Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Color, ColorRGBA32_PackedWordMatchesMemoryOrder)
{
    const ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.GetPacked(), 0x44332211U);
    uint32_t word;
    std::memcpy(&word, &c, sizeof(word));
    EXPECT_EQ(word, c.GetPacked());  // little-endian: r is the low byte
    EXPECT_EQ(ColorRGBA32(0x44332211U), c);
}

TEST(Color, FloatToByteConversion_RoundsAndClamps)
{
    const ColorRGBA32 c(ColorRGBAf(0.5F, -1.0F, 2.0F, 1.0F));
    EXPECT_EQ(c, ColorRGBA32(128, 0, 255, 255));
    EXPECT_TRUE(CompareApproximately(ColorRGBA32(255, 0, 51, 255).ToColorRGBAf(), ColorRGBAf(1.0F, 0.0F, 0.2F, 1.0F), 1e-6F));
}
