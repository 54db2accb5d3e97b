#include <gtest/gtest.h>

#include "Runtime/Graphics/Image/ImagePNG.h"

namespace
{
    RGBAImage Gradient(int width, int height)
    {
        RGBAImage image;
        image.width = width;
        image.height = height;
        for (int i = 0; i < width * height; ++i)
            image.pixels.insert(image.pixels.end(), {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), (uint8_t)(i % 3 == 0 ? 255 : 40)});
        return image;
    }
}

TEST(ImagePNG, EncodedImage_DecodesToTheSamePixels)
{
    const RGBAImage image = Gradient(5, 3);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodePNG(image, encoded));
    RGBAImage decoded;
    ASSERT_TRUE(DecodePNG(encoded.data(), encoded.size(), decoded));
    EXPECT_EQ(5, decoded.width);
    EXPECT_EQ(3, decoded.height);
    EXPECT_EQ(image.pixels, decoded.pixels);
}

TEST(ImagePNG, EmptyTruncatedDamagedOrOversizedData_IsRefused)
{
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodePNG(Gradient(16, 16), encoded));
    RGBAImage decoded;
    EXPECT_FALSE(DecodePNG(nullptr, 0, decoded));
    EXPECT_FALSE(DecodePNG(encoded.data(), encoded.size() / 2, decoded));
    EXPECT_EQ(0, decoded.width);
    EXPECT_TRUE(decoded.pixels.empty());
    std::vector<uint8_t> damaged = encoded;
    for (size_t i = 40; i < damaged.size() - 12; ++i)
        damaged[i] ^= 0x5A;
    EXPECT_FALSE(DecodePNG(damaged.data(), damaged.size(), decoded));
    EXPECT_FALSE(DecodePNG(encoded.data(), encoded.size(), decoded, 255));

    RGBAImage inconsistent = Gradient(4, 4);
    inconsistent.pixels.pop_back();
    std::vector<uint8_t> out;
    EXPECT_FALSE(EncodePNG(inconsistent, out));
    EXPECT_FALSE(EncodePNG(RGBAImage(), out));
    EXPECT_TRUE(out.empty());
}
