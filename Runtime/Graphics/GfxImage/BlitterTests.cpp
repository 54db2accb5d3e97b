#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/GfxImage/Blitter.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // An image filled with the given bytes (repeated when shorter).
    Image Filled(int width, int height, TextureFormat format, std::vector<uint8_t> bytes)
    {
        Image image(width, height, format);
        const size_t total = (size_t)image.GetRowBytes() * height;
        for (size_t i = 0; i < total; ++i)
            image.GetImageData()[i] = bytes[i % bytes.size()];
        return image;
    }

    std::vector<uint8_t> Bytes(const ImageReference& image)
    {
        std::vector<uint8_t> bytes;
        for (int row = 0; row < image.GetHeight(); ++row)
        {
            const uint8_t* p = image.GetRowPtr(row);
            bytes.insert(bytes.end(), p, p + image.GetRowBytes());
        }
        return bytes;
    }
}

TEST(Blitter, Conversions_GiveThePixelsTheRulesSay)
{
    struct Case
    {
        const char* name;
        TextureFormat from;
        std::vector<uint8_t> source;
        TextureFormat to;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"RGB565 red to ARGB32", kTexFormatRGB565, {0x00, 0xF8}, kTexFormatARGB32, {255, 255, 0, 0}},
        {"RGB565 red to RGB24", kTexFormatRGB565, {0x00, 0xF8}, kTexFormatRGB24, {255, 0, 0}},
        // (25, 25, 6) in 5/6/5 bits: 25 << 11 | 25 << 5 | 6.
        {"ARGB32 to RGB565", kTexFormatARGB32, {255, 200, 100, 50}, kTexFormatRGB565, {(25 << 11 | 25 << 5 | 6) & 0xFF, (25 << 11 | 25 << 5 | 6) >> 8}},
        {"Alpha8 to RGB24 is black", kTexFormatAlpha8, {200}, kTexFormatRGB24, {0, 0, 0}},
        {"white to grey", kTexFormatRGB24, {255, 255, 255}, kTexFormatAlpha8, {255}},
        {"RGBA32 to BGRA32", kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatBGRA32, {3, 2, 1, 4}},
        {"ARGB4444 to RGBA32", kTexFormatARGB4444, {0x21, 0x43}, kTexFormatRGBA32, {0x33, 0x22, 0x11, 0x44}},
    };
    for (const Case& c : cases)
    {
        Image source = Filled(1, 1, c.from, c.source);
        Image destination(1, 1, c.to);
        destination.BlitImage(source);
        EXPECT_EQ(c.expected, Bytes(destination)) << c.name;
    }
    // The grey of white sums the truncated weights: 76 + 149 + 29.
    Image white = Filled(1, 1, kTexFormatARGB32, {255, 255, 255, 255});
    uint8_t grey = 0;
    prcore::InnerInfo info = {&grey, white.GetImageData(), nullptr, 1, 0, 0, 0};
    prcore::GetIntegerBlitter(kTexFormatARGB32, prcore::kTexFormatI8, 0)(info);
    EXPECT_EQ(254, grey);
}

TEST(Blitter, EveryDirectKernel_AgreesWithTheTwoStageConversion)
{
    const uint8_t pixels[8][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {0x12, 0x34, 0x56, 0x78}, {0x80, 0x7F, 0x01, 0xFE},
                                  {0xF0, 0x0F, 0xAA, 0x55}, {0x01, 0x02, 0x04, 0x08}, {0x9C, 0xE3, 0x3E, 0xC9}, {0x10, 0x20, 0x40, 0x80}};
    int kernels = 0;
    for (int s = 0; s < 13; ++s)
        for (int d = 0; d < 13; ++d)
        {
            const prcore::InnerBlitter direct = prcore::gIntegerRemapBlitTable[s][d];
            if (direct == nullptr)
                continue;
            ++kernels;
            const int from = prcore::gIntegerRemapBlitFormats[s];
            const int to = prcore::gIntegerRemapBlitFormats[d];
            if (from == kTexFormatARGB32 || to == kTexFormatARGB32)
                continue;  // the two-stage path would be the kernel itself
            uint8_t expected[8 * 4] = {}, actual[8 * 4] = {}, middle[8 * 4] = {};
            prcore::InnerInfo info = {actual, &pixels[0][0], nullptr, 8, 0, 0, 0};
            direct(info);
            info = {middle, &pixels[0][0], nullptr, 8, 0, 0, 0};
            prcore::GetIntegerBlitter(from, kTexFormatARGB32, 0)(info);
            info = {expected, middle, nullptr, 8, 0, 0, 0};
            prcore::GetIntegerBlitter(kTexFormatARGB32, to, 0)(info);
            EXPECT_EQ(0, std::memcmp(expected, actual, sizeof(actual))) << from << " to " << to;
        }
    EXPECT_EQ(37, kernels);
    // The 8888 byte moves against the channel layouts.
    const uint8_t argb[4] = {1, 2, 3, 4};  // a, r, g, b
    struct Move
    {
        int to;
        uint8_t bytes[4];
    };
    const Move moves[] = {{kTexFormatRGBA32, {2, 3, 4, 1}}, {kTexFormatBGRA32, {4, 3, 2, 1}}, {kTexFormatABGR32, {1, 4, 3, 2}}};
    for (const Move& m : moves)
    {
        uint8_t out[4] = {};
        prcore::InnerInfo info = {out, argb, nullptr, 1, 0, 0, 0};
        prcore::GetIntegerBlitter(kTexFormatARGB32, m.to, 0)(info);
        EXPECT_EQ(0, std::memcmp(m.bytes, out, 4)) << m.to;
        uint8_t back[4] = {};
        info = {back, out, nullptr, 1, 0, 0, 0};
        prcore::GetIntegerBlitter(m.to, kTexFormatARGB32, 0)(info);
        EXPECT_EQ(0, std::memcmp(argb, back, 4)) << m.to;
    }
}

TEST(Blitter, CopyBetweenSizes_WritesTheOverlapFromTheCorner)
{
    Image source(4, 4, kTexFormatRGBA32);
    for (int i = 0; i < 16 * 4; ++i)
        source.GetImageData()[i] = (uint8_t)i;
    Image destination = Filled(2, 3, kTexFormatARGB32, {0xEE});
    destination.BlitImage(source, ImageReference::kBlitCopy);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const uint8_t* s = source.GetRowPtr(y) + x * 4;
            const uint8_t* d = destination.GetRowPtr(y) + x * 4;
            EXPECT_EQ(s[3], d[0]);
            EXPECT_EQ(s[0], d[1]);
            EXPECT_EQ(s[1], d[2]);
            EXPECT_EQ(s[2], d[3]);
        }
}

TEST(Blitter, ScaleSteps_FollowTheModeRules)
{
    struct Case
    {
        int source, destination, mode;
        uint32_t start, step;
    };
    const Case cases[] = {
        {4, 2, 2, 0x8000, 0x20000},
        {2, 4, 2, 0, 0x5555},
        {1, 3, 1, 0x2AAA, 0x5555},
    };
    for (const Case& c : cases)
    {
        uint32_t start = 0, step = 0;
        prcore::GetScaleStartAndStep(c.source, c.destination, c.mode, start, step);
        EXPECT_EQ(c.start, start) << c.source << " to " << c.destination;
        EXPECT_EQ(c.step, step) << c.source << " to " << c.destination;
    }
    // Mode 1 from one pixel repeats it; bilinear 4 -> 2 samples 0.5 and 2.5.
    Image one = Filled(1, 1, kTexFormatRGB24, {9, 8, 7});
    Image three(3, 1, kTexFormatRGB24);
    three.BlitImage(one, ImageReference::kBlitScale);
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 9, 8, 7, 9, 8, 7}), Bytes(three));
    Image row(4, 1, kTexFormatAlpha8);
    const uint8_t values[4] = {0, 100, 200, 40};
    std::memcpy(row.GetImageData(), values, 4);
    Image half(2, 1, kTexFormatAlpha8);
    half.BlitImage(row, ImageReference::kBlitBilinearScale);
    EXPECT_EQ((std::vector<uint8_t>{50, 120}), Bytes(half));
}

TEST(Blitter, BilinearLastColumn_NeverReadsPastTheRow)
{
    // Exact-size source rows: AddressSanitizer catches a read of pixel i + 1
    // at the last column.
    for (TextureFormat format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatRGB565, kTexFormatARGB4444})
    {
        const int bytes = GetBytesFromTextureFormat(format);
        std::vector<uint8_t> exact(3 * 2 * bytes, 0x5A);
        ImageReference source(3, 2, 3 * bytes, format, exact.data());
        Image destination(7, 5, format);
        destination.BlitImage(source, ImageReference::kBlitBilinearScale);
        const std::vector<uint8_t> out = Bytes(destination);
        EXPECT_EQ(std::vector<uint8_t>(out.size(), 0x5A), out) << format;
    }
}

TEST(Blitter, FloatScaling_LogsAndLeavesTheDestination)
{
    Image source = Filled(2, 2, kTexFormatRGBAHalf, {0x00, 0x3C});
    Image destination = Filled(4, 4, kTexFormatRGBAHalf, {0x11});
    LogCapture log;
    destination.BlitImage(source, ImageReference::kBlitBilinearScale);
    EXPECT_TRUE(log.Contains("Bilinear floating-point blitter is only supported for RGBA float formats"));
    EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 8, 0x11), Bytes(destination));

    Image other = Filled(4, 4, kTexFormatRGBAFloat, {0x11});
    log.Clear();
    other.BlitImage(source, ImageReference::kBlitBilinearScale);
    EXPECT_TRUE(log.Contains("Bilinear floating-point blitter is not supported for different pixel formats"));
    EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 16, 0x11), Bytes(other));
}

TEST(Blitter, FloatConversions_RoundTheWayTheRulesSay)
{
    Image bytes = Filled(1, 1, kTexFormatRGBA32, {255, 0, 51, 128});
    Image floats(1, 1, kTexFormatRGBAFloat);
    floats.BlitImage(bytes);
    const float* f = (const float*)floats.GetImageData();
    EXPECT_FLOAT_EQ(1.0F, f[0]);
    EXPECT_FLOAT_EQ(0.0F, f[1]);
    EXPECT_FLOAT_EQ(51 * 0.003921569F, f[2]);
    EXPECT_FLOAT_EQ(128 * 0.003921569F, f[3]);
    // Half rounds ties to even: 1 + 2^-11 lies halfway and gives 1.0.
    float tie[4] = {1.0F + 1.0F / 2048.0F, 2.0F, -1.0F, 0.5F};
    std::memcpy(floats.GetImageData(), tie, sizeof(tie));
    Image half(1, 1, kTexFormatRGBAHalf);
    half.BlitImage(floats);
    uint16_t h[4];
    std::memcpy(h, half.GetImageData(), sizeof(h));
    EXPECT_EQ(0x3C00, h[0]);
    EXPECT_EQ(0x4000, h[1]);
    // RFloat to ARGB32: missing channels become 255; out-of-range values clamp.
    Image red = Filled(1, 1, kTexFormatRFloat, {0});
    const float value = 1.5F;
    std::memcpy(red.GetImageData(), &value, 4);
    Image argb(1, 1, kTexFormatARGB32);
    argb.BlitImage(red);
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), Bytes(argb));
}

TEST(Blitter, ClearAndFlip_TouchOnlyWhatTheyShould)
{
    Image image = Filled(2, 1, kTexFormatRGB565, {0x00, 0x00});
    image.ClearImage(ColorRGBA32(255, 128, 0, 0), ImageReference::kClearColor);
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0xFC, 0x00, 0xFC}), Bytes(image));
    Image untouched = Filled(2, 1, kTexFormatRGB565, {0x34, 0x12});
    untouched.ClearImage(ColorRGBA32(255, 128, 0, 0), ImageReference::kClearAlpha);
    EXPECT_EQ((std::vector<uint8_t>{0x34, 0x12, 0x34, 0x12}), Bytes(untouched));
    Image alpha = Filled(1, 1, kTexFormatRGBA32, {1, 2, 3, 4});
    alpha.ClearImage(ColorRGBA32(9, 9, 9, 200), ImageReference::kClearAlpha);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 200}), Bytes(alpha));

    Image floats = Filled(1, 1, kTexFormatRFloat, {7});
    LogCapture log;
    floats.ClearImage(ColorRGBA32(0, 0, 0, 0), ImageReference::kClearColorAlpha);
    EXPECT_TRUE(log.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(std::vector<uint8_t>(4, 7), Bytes(floats));

    Image rows(2, 3, kTexFormatAlpha8);
    const uint8_t values[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(rows.GetImageData(), values, 6);
    rows.FlipImageY();
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 3, 4, 1, 2}), Bytes(rows));
}

TEST(Blitter, FormatsWithoutKernels_WriteNothing)
{
    Image reserved = Filled(2, 2, kTexFormatReserved21, {3});
    Image destination = Filled(2, 2, kTexFormatARGB32, {0xEE});
    destination.BlitImage(reserved);
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), Bytes(destination));
    destination.BlitImage(reserved, ImageReference::kBlitBilinearScale);
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), Bytes(destination));
}

TEST(Blitter, BlitAtOffset_CopiesTheClampedRectangle)
{
    Image source = Filled(2, 2, kTexFormatAlpha8, {7});
    Image destination = Filled(3, 3, kTexFormatAlpha8, {0});
    destination.BlitImage(2, -1, source);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 7, 0, 0, 0, 0, 0, 0}), Bytes(destination));
}
