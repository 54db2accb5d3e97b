#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const char* const kReadMessage =
        "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";

    void ExpectColor(const ColorRGBAf& expected, const ColorRGBAf& actual, const char* name)
    {
        EXPECT_NEAR(expected.r, actual.r, 1e-5F) << name;
        EXPECT_NEAR(expected.g, actual.g, 1e-5F) << name;
        EXPECT_NEAR(expected.b, actual.b, 1e-5F) << name;
        EXPECT_NEAR(expected.a, actual.a, 1e-5F) << name;
    }
}

TEST(ImagePixels, ReadsAndWrites_FollowTheChannelRules)
{
    const uint8_t alpha = 0x80;
    ColorRGBA32 bytes;
    ReadPixelImpl(&alpha, kTexFormatAlpha8, bytes);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 128), bytes);
    ColorRGBAf floats;
    ReadPixelImpl(&alpha, kTexFormatAlpha8, floats);
    ExpectColor(ColorRGBAf(1, 1, 1, 0.50196F), floats, "Alpha8 as floats");

    uint8_t rgba[4] = {};
    WritePixel(rgba, ColorRGBAf(1.2F, -0.1F, 0.5F, 1.0F), kTexFormatRGBA32);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 128, 255}), std::vector<uint8_t>(rgba, rgba + 4));

    uint16_t half = 0;
    WritePixel((uint8_t*)&half, ColorRGBA32(255, 0, 0, 255), kTexFormatRHalf);
    EXPECT_EQ(0x3C00, half);

    // Round trips through the 16-bit layouts keep the top bits.
    struct Case
    {
        TextureFormat format;
        ColorRGBA32 written, read;
    };
    const Case cases[] = {
        {kTexFormatRGB565, ColorRGBA32(255, 130, 7, 9), ColorRGBA32(255, 130, 0, 255)},
        {kTexFormatARGB4444, ColorRGBA32(0x1F, 0x2F, 0x3F, 0x4F), ColorRGBA32(0x11, 0x22, 0x33, 0x44)},
        {kTexFormatRGBA4444, ColorRGBA32(0x1F, 0x2F, 0x3F, 0x4F), ColorRGBA32(0x11, 0x22, 0x33, 0x44)},
        {kTexFormatBGRA32, ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4)},
        {kTexFormatRGB24, ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 255)},
        {kTexFormatRGBAHalf, ColorRGBA32(255, 0, 51, 255), ColorRGBA32(255, 0, 51, 255)},
        {kTexFormatRGFloat, ColorRGBA32(255, 51, 7, 7), ColorRGBA32(255, 51, 255, 255)},
    };
    for (const Case& c : cases)
    {
        uint8_t pixel[16] = {};
        WritePixel(pixel, c.written, c.format);
        ColorRGBA32 read;
        ReadPixelImpl(pixel, c.format, read);
        EXPECT_EQ(c.read, read) << c.format;
    }

    LogCapture log;
    uint8_t untouched[16] = {7};
    WritePixel(untouched, ColorRGBA32(1, 2, 3, 4), kTexFormatARGBFloat);
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"));
    EXPECT_EQ(7, untouched[0]);
}

TEST(ImagePixels, WrappedAndBilinearLookups_PickTheColumnsTheRulesSay)
{
    // One row of four columns: 0, 85, 170, 255 in red.
    const uint8_t row[16] = {0, 0, 0, 255, 85, 0, 0, 255, 170, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_FLOAT_EQ(1.0F, GetImagePixel(row, 4, 1, kTexFormatRGBA32, 0, -1, 0).r);
    EXPECT_FLOAT_EQ(0.0F, GetImagePixel(row, 4, 1, kTexFormatRGBA32, 1, -1, 0).r);
    EXPECT_FLOAT_EQ(1.0F, GetImagePixel(row, 4, 1, kTexFormatRGBA32, 1, 9, 3).r);

    // Two columns: 0 and 255.
    const uint8_t two[8] = {0, 0, 0, 255, 255, 0, 0, 255};
    struct Case
    {
        float u;
        int wrap;
        float red;
    };
    const Case cases[] = {{0.5F, 0, 1.0F}, {0.75F, 0, 0.5F}, {0.75F, 1, 1.0F}, {0.25F, 1, 0.5F}, {-0.25F, 0, 0.5F}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.red, GetImagePixelBilinear(two, 2, 1, kTexFormatRGBA32, c.wrap, c.u, 0.0F).r) << "u " << c.u << ", wrap " << c.wrap;

    Image image(2, 2, kTexFormatRGBA32);
    SetImagePixel(image, -1, 3, 0, ColorRGBAf(0, 1, 0, 1));
    ExpectColor(ColorRGBAf(0, 1, 0, 1), GetImagePixel(image, 1, 1), "set at the wrapped corner");
    // The conversion-only ABGR32 steps four bytes a pixel too.
    Image abgr(2, 1, kTexFormatABGR32);
    std::memset(abgr.GetImageData(), 0, 8);
    SetImagePixel(abgr, 1, 0, 1, ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 255, 0, 0, 255}), std::vector<uint8_t>(abgr.GetImageData(), abgr.GetImageData() + 8));
}

TEST(ImagePixels, BlockReads_CheckTheRectangleAndFormat)
{
    std::vector<uint8_t> pixels(4 * 2 * 4, 200);
    ColorRGBA32 out[8];
    struct Case
    {
        int x, y, w, h;
        const char* message;
    };
    const Case cases[] = {
        {3, 0, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {-1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, 1, 1, 2, "Texture rectangle is out of bounds (1 + 2 > 2)"},
        {0, 0, 0, 2, "Width and height must be positive"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 2, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out));
        EXPECT_TRUE(log.Contains(c.message)) << c.message << " in " << log.Text();
    }
    ColorRGBAf floats[8];
    ASSERT_TRUE(GetImagePixelBlock(pixels.data(), 4, 2, kTexFormatRGBA32, 1, 0, 3, 2, floats));
    EXPECT_FLOAT_EQ(200.0F / 255.0F, floats[5].a);

    LogCapture log;
    EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 2, kTexFormatR16, 0, 0, 1, 1, out));
    EXPECT_TRUE(log.Contains(kReadMessage));
}

TEST(ImagePixels, UnsupportedCompressedPixels_LogAndAnswerWhite)
{
    const uint8_t block[16] = {};
    LogCapture log;
    ExpectColor(ColorRGBAf(1, 1, 1, 1), GetImagePixel(block, 4, 4, kTexFormatDXT5, 0, 1, 1), "DXT5 pixel");
    EXPECT_TRUE(log.Contains(kReadMessage));
    log.Clear();
    ExpectColor(ColorRGBAf(1, 1, 1, 1), GetImagePixelBilinear(block, 4, 4, kTexFormatDXT1, 0, 0.5F, 0.5F), "DXT1 bilinear");
    EXPECT_TRUE(log.Contains(kReadMessage));
}

TEST(ImagePixels, DecodeValues_FollowTheUsageModeTable)
{
    struct Case
    {
        int mode, colorSpace;
        float intensity;
        Vector4f plain, withIntensity;
    };
    const Case cases[] = {
        {2, 1, 1.0F, Vector4f(34.493244F, 2.2F, 0, 0), Vector4f(34.493244F, 2.2F, 0, 0)},
        {2, 0, 0.5F, Vector4f(5, 1, 0, 0), Vector4f(2.5F, 1, 0, 0)},
        {1, 1, 0.5F, Vector4f(4.5947938F, 0.01F, 0, 0), Vector4f(1, 0.01F, 0, 0)},
        {7, 0, 0.5F, Vector4f(2, 0.01F, 0, 0), Vector4f(1, 0.01F, 0, 0)},
        {4, 1, 3.0F, Vector4f(2, 0.01F, -1, 0), Vector4f(2, 0.01F, -1, 0)},
        {0, 1, 0.02F, Vector4f(1, 0.01F, 0, 0), Vector4f(0.02F / 12.92F, 0.01F, 0, 0)},
        {0, 0, 3.0F, Vector4f(1, 0.01F, 0, 0), Vector4f(3, 0.01F, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Vector4f plain = GetTextureDecodeValues(c.mode, c.colorSpace);
        const Vector4f scaled = GetTextureDecodeValuesWithIntensity(c.mode, c.colorSpace, c.intensity);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(c.plain[i], plain[i], 1e-5F) << "mode " << c.mode << ", component " << i;
            EXPECT_NEAR(c.withIntensity[i], scaled[i], 1e-5F) << "mode " << c.mode << " with intensity, component " << i;
        }
    }
}

TEST(ImagePixels, CompressedPixels_MatchTheWholeImageDecode)
{
    // Any bytes are valid blocks (ASTC may decode them as its error colour);
    // a pixel read decodes only its block and must agree with the full decode.
    struct Case
    {
        TextureFormat format;
        int width, height;
    };
    const Case cases[] = {{kTexFormatETC2_RGB, 8, 8}, {kTexFormatETC2_RGBA8, 8, 8}, {kTexFormatASTC_RGB_6x6, 12, 12}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> blocks((size_t)CalculateImageSize(c.width, c.height, c.format));
        uint32_t seed = 77;
        for (uint8_t& b : blocks)
        {
            seed = seed * 1664525u + 1013904223u;
            b = (uint8_t)(seed >> 24);
        }
        std::vector<ColorRGBA32> whole((size_t)c.width * c.height);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, blocks.data(), c.width, c.height, (uint8_t*)whole.data()))
            << "format " << c.format;
        for (int y = 0; y < c.height; y += 3)
            for (int x = 0; x < c.width; x += 3)
            {
                const ColorRGBA32 expected = whole[(size_t)y * c.width + x];
                const ColorRGBAf read = GetImagePixel(blocks.data(), c.width, c.height, c.format, 1, x, y);
                EXPECT_EQ(expected, ColorRGBA32((uint8_t)(read.r * 255.0F + 0.5F), (uint8_t)(read.g * 255.0F + 0.5F), (uint8_t)(read.b * 255.0F + 0.5F),
                                                (uint8_t)(read.a * 255.0F + 0.5F)))
                    << "format " << c.format << " at " << x << ", " << y;
            }
        ColorRGBA32 block[4];
        ASSERT_TRUE(GetImagePixelBlock(blocks.data(), c.width, c.height, c.format, 3, 3, 2, 2, block));
        EXPECT_EQ(whole[(size_t)4 * c.width + 4], block[3]) << "format " << c.format;
    }
}
