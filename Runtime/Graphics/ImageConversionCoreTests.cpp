#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <png.h>

#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/ImageConversionCore.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"

namespace
{
    using namespace image_conversion_testing;

    // Decodes into tightly packed rows of bytesPerPixel; empty on failure.
    template<class Decoder>
    Bytes Decode(const Bytes& file, TextureFormat format, int bytesPerPixel, bool flip, int* width = nullptr, int* height = nullptr)
    {
        Decoder decoder;
        decoder.SetData(file.data(), file.size());
        Bytes pixels((size_t)decoder.GetWidth() * decoder.GetHeight() * bytesPerPixel);
        if (width != nullptr)
            *width = decoder.GetWidth();
        if (height != nullptr)
            *height = decoder.GetHeight();
        if (pixels.empty() || !decoder.DecodePixels(pixels.data(), decoder.GetWidth() * bytesPerPixel, flip, format))
            return Bytes();
        return pixels;
    }

    Bytes Noise(size_t count)
    {
        Bytes bytes(count);
        uint32_t state = 12345;
        for (uint8_t& byte : bytes)
        {
            state = state * 1664525u + 1013904223u;
            byte = (uint8_t)(state >> 24);
        }
        return bytes;
    }

    // Offset of the named chunk's checksum, 0 when absent.
    size_t ChunkCrcOffset(const Bytes& png, const char* type)
    {
        for (size_t at = 8; at + 12 <= png.size();)
        {
            const uint32_t length = (uint32_t)png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
            if (std::memcmp(&png[at + 4], type, 4) == 0)
                return at + 8 + length;
            at += 12 + length;
        }
        return 0;
    }
}

TEST(ImageConversionCore, PngDecoder_ConvertsEachColourTypeToTheTargetLayout)
{
    struct Case
    {
        int colorType, bitDepth;
        Bytes pixel;
        TextureFormat target;
        Bytes expected;
    };
    const Case cases[] = {
        {PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40}, kTexFormatRGBA32, {10, 20, 30, 40}},
        {PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40}, kTexFormatARGB32, {40, 10, 20, 30}},
        {PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40}, kTexFormatBGRA32, {30, 20, 10, 40}},
        {PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}, kTexFormatARGB32, {255, 10, 20, 30}},
        {PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}, kTexFormatRGBA32, {10, 20, 30, 255}},
        {PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}, kTexFormatBGRA32, {30, 20, 10, 255}},
        {PNG_COLOR_TYPE_GRAY, 8, {77}, kTexFormatARGB32, {255, 77, 77, 77}},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 9}, kTexFormatARGB32, {9, 77, 77, 77}},
        {PNG_COLOR_TYPE_GRAY, 1, {0x80}, kTexFormatRGBA32, {255, 255, 255, 255}},
        {PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, kTexFormatRGBA32, {0x12, 0x56, 0x9A, 0xDE}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "colour type " << c.colorType << ", depth " << c.bitDepth << ", format " << (int)c.target);
        const Bytes file = MakePng(1, 1, c.colorType, c.bitDepth, c.pixel);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(c.expected, Decode<PngDecoder>(file, c.target, 4, true));
    }
}

TEST(ImageConversionCore, Decoders_RefuseOtherTargetsDamagedHeadersAndNullData)
{
    const Bytes png = MakePng(2, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(12, 50));
    EXPECT_TRUE(Decode<PngDecoder>(png, kTexFormatRGB24, 4, true).empty());
    Bytes damaged = png;
    damaged[1] = 'X';
    EXPECT_TRUE(Decode<PngDecoder>(damaged, kTexFormatRGBA32, 4, true).empty());
    EXPECT_TRUE(Decode<PngDecoder>(Bytes(png.begin(), png.begin() + 20), kTexFormatRGBA32, 4, true).empty());
    EXPECT_TRUE(Decode<JpegDecoder>(Bytes{0xFF, 0xD8, 0xFF}, kTexFormatRGB24, 3, true).empty());

    Bytes jpeg;
    ASSERT_TRUE(ConvertBufferToJPGBuffer(Bytes(12, 50).data(), 2, 2, 6, 90, &jpeg, AppendTo));
    EXPECT_TRUE(Decode<JpegDecoder>(jpeg, kTexFormatRGB565, 3, true).empty());

    PngDecoder decoder;
    decoder.SetData(nullptr, 10);
    EXPECT_TRUE(decoder.HasError());
    EXPECT_EQ(0, decoder.GetWidth());
    uint8_t pixel[4];
    EXPECT_FALSE(decoder.DecodePixels(pixel, 4, true, kTexFormatRGBA32));
}

TEST(ImageConversionCore, PngEncodeThenDecode_KeepsThePictureUpright)
{
    // Memory rows bottom first: the file's top row is the last memory row.
    const Bytes pixels = Noise(3 * 4 * 4);
    Bytes file;
    ASSERT_TRUE(ConvertBufferToPNGBuffer(pixels.data(), 3, 4, 12, kTexFormatRGBA32, &file, AppendTo));
    EXPECT_EQ(pixels, Decode<PngDecoder>(file, kTexFormatRGBA32, 4, true));
    const Bytes unflipped = Decode<PngDecoder>(file, kTexFormatRGBA32, 4, false);
    ASSERT_EQ(pixels.size(), unflipped.size());
    EXPECT_TRUE(std::equal(pixels.end() - 12, pixels.end(), unflipped.begin()));
}

TEST(ImageConversionCore, PngEncoder_WritesRgbForRgb24AndRgbaOtherwise)
{
    // The IHDR colour type sits at byte 25.
    Bytes rgb, rgba;
    ASSERT_TRUE(ConvertBufferToPNGBuffer(Noise(6).data(), 2, 1, 6, kTexFormatRGB24, &rgb, AppendTo));
    ASSERT_TRUE(ConvertBufferToPNGBuffer(Noise(8).data(), 2, 1, 8, kTexFormatRGBA32, &rgba, AppendTo));
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, rgb[25]);
    EXPECT_EQ(PNG_COLOR_TYPE_RGBA, rgba[25]);
    const Bytes n = Noise(6);
    EXPECT_EQ((Bytes{n[0], n[1], n[2], 255, n[3], n[4], n[5], 255}), Decode<PngDecoder>(rgb, kTexFormatRGBA32, 4, true));
}

TEST(ImageConversionCore, PngWithBrokenChunkChecksums_Decodes)
{
    const Bytes rows = Noise(4 * 4 * 4);
    const Bytes file = MakePng(4, 4, PNG_COLOR_TYPE_RGBA, 8, rows);
    for (const char* chunk : {"IHDR", "IDAT"})
    {
        SCOPED_TRACE(chunk);
        Bytes broken = file;
        const size_t crc = ChunkCrcOffset(broken, chunk);
        ASSERT_NE(0u, crc);
        broken[crc] ^= 0xFF;
        EXPECT_EQ(rows, Decode<PngDecoder>(broken, kTexFormatRGBA32, 4, false));
    }
}

TEST(ImageConversionCore, PngGammaChunk_IsCorrectedTowardsScreenGammaTwo)
{
    const Bytes corrected = Decode<PngDecoder>(MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {128}, 1.0 / 2.2), kTexFormatRGBA32, 4, false);
    const Bytes plain = Decode<PngDecoder>(MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {128}), kTexFormatRGBA32, 4, false);
    ASSERT_EQ(4u, corrected.size());
    ASSERT_EQ(4u, plain.size());
    // 255 * (128 / 255) ^ (1 / (2.0 / 2.2)) = 119.6
    EXPECT_NEAR(120, corrected[0], 1);
    EXPECT_EQ(128, plain[0]);
    EXPECT_EQ(255, corrected[3]);
}

TEST(ImageConversionCore, JpegRoundTrip_IsCloseAndAJpegCutShortStillDecodes)
{
    const int size = 64;
    Bytes pixels((size_t)size * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint8_t* p = &pixels[((size_t)y * size + x) * 3];
            p[0] = (uint8_t)(x * 4);
            p[1] = (uint8_t)(y * 4);
            p[2] = 100;
        }
    Bytes file;
    ASSERT_TRUE(ConvertBufferToJPGBuffer(pixels.data(), size, size, size * 3, 95, &file, AppendTo));
    const Bytes decoded = Decode<JpegDecoder>(file, kTexFormatRGB24, 3, true);
    ASSERT_EQ(pixels.size(), decoded.size());
    int worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        worst = std::max(worst, std::abs((int)pixels[i] - (int)decoded[i]));
    EXPECT_LT(worst, 24);

    const Bytes argb = Decode<JpegDecoder>(file, kTexFormatARGB32, 4, true);
    ASSERT_EQ((size_t)size * size * 4, argb.size());
    EXPECT_EQ(255, argb[0]);

    int width = 0, height = 0;
    const Bytes cut(file.begin(), file.begin() + (long)file.size() * 2 / 3);
    EXPECT_EQ(decoded.size(), Decode<JpegDecoder>(cut, kTexFormatRGB24, 3, true, &width, &height).size());
    EXPECT_EQ(size, width);
    EXPECT_EQ(size, height);
}

TEST(ImageConversionCore, JpegEncoder_WritesFullPiecesOf65535BytesThenTheRest)
{
    struct Pieces
    {
        std::vector<size_t> sizes;
        Bytes bytes;
    } pieces;
    ImageWriteFunc record = [](void* user, const void* bytes, size_t count) {
        Pieces& p = *static_cast<Pieces*>(user);
        p.sizes.push_back(count);
        AppendTo(&p.bytes, bytes, count);
    };
    const int size = 256;
    ASSERT_TRUE(ConvertBufferToJPGBuffer(Noise((size_t)size * size * 3).data(), size, size, size * 3, 100, &pieces, record));
    ASSERT_GT(pieces.bytes.size(), 65535u);
    for (size_t i = 0; i + 1 < pieces.sizes.size(); ++i)
        EXPECT_EQ(65535u, pieces.sizes[i]);
    EXPECT_GT(pieces.sizes.back(), 0u);
    EXPECT_LE(pieces.sizes.back(), 65535u);
    EXPECT_EQ((size_t)size * size * 3, Decode<JpegDecoder>(pieces.bytes, kTexFormatRGB24, 3, true).size());
}

TEST(ImageConversionCore, JpegEncoderError_AnswersFalseAndTheProcessGoesOn)
{
    const int width = 70000;
    const Bytes row((size_t)width * 3, 128);
    Bytes file;
    EXPECT_FALSE(ConvertBufferToJPGBuffer(row.data(), width, 1, width * 3, 75, &file, AppendTo));
    EXPECT_TRUE(ConvertBufferToJPGBuffer(row.data(), 100, 1, width * 3, 75, &file, AppendTo));
}

TEST(ImageConversionCore, ImageEncoders_ChooseTheFileLayoutByFormat_AndFailEmptyOnNoPixels)
{
    // ARGB32 keeps its alpha: an RGBA file; RGB565 has none: an RGB file.
    uint8_t argb[2 * 4] = {40, 10, 20, 30, 255, 1, 2, 3};
    dynamic_array<uint8_t> file;
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 1, 8, kTexFormatARGB32, argb), file));
    ASSERT_GT(file.size(), 25u);
    EXPECT_EQ(PNG_COLOR_TYPE_RGBA, file[25]);
    EXPECT_EQ((Bytes{10, 20, 30, 40, 1, 2, 3, 255}), Decode<PngDecoder>(Bytes(file.begin(), file.end()), kTexFormatRGBA32, 4, true));

    uint16_t rgb565[2] = {0xF800, 0x001F};
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 1, 4, kTexFormatRGB565, rgb565), file));
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, file[25]);
    EXPECT_EQ((Bytes{255, 0, 0, 255, 0, 0, 255, 255}), Decode<PngDecoder>(Bytes(file.begin(), file.end()), kTexFormatRGBA32, 4, true));

    // Every JPEG has three components (the count follows the SOF marker's size fields).
    ASSERT_TRUE(ConvertImageToJPGBuffer(ImageReference(2, 1, 8, kTexFormatARGB32, argb), file, 80));
    const Bytes jpeg(file.begin(), file.end());
    const uint8_t sof[] = {0xFF, 0xC0};
    const auto at = std::search(jpeg.begin(), jpeg.end(), std::begin(sof), std::end(sof));
    ASSERT_LT(at + 9, jpeg.end());
    EXPECT_EQ(3, at[9]);

    EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(), file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(ConvertImageToJPGBuffer(ImageReference(), file, 80));
    EXPECT_TRUE(file.empty());
}

TEST(ImageConversionCore, EncodersAndDecodersOnTwoThreads_KeepTheirOwnStateAndErrors)
{
    // One thread's libjpeg error must not end up in the other's call.
    const Bytes pixels = Noise(64 * 64 * 4);
    const Bytes wide((size_t)70000 * 3, 1);
    const auto work = [&](bool* ok) {
        for (int i = 0; i < 20; ++i)
        {
            Bytes png, jpeg, failed;
            const bool encoded = ConvertBufferToPNGBuffer(pixels.data(), 64, 64, 64 * 4, kTexFormatRGBA32, &png, AppendTo) &&
                                 ConvertBufferToJPGBuffer(pixels.data(), 64, 64, 64 * 4, 80, &jpeg, AppendTo) &&
                                 !ConvertBufferToJPGBuffer(wide.data(), 70000, 1, 70000 * 3, 80, &failed, AppendTo);
            *ok = *ok && encoded && Decode<PngDecoder>(png, kTexFormatRGBA32, 4, true) == pixels &&
                  Decode<JpegDecoder>(jpeg, kTexFormatRGB24, 3, true).size() == 64u * 64 * 3;
        }
    };
    bool first = true, second = true;
    std::thread other(work, &second);
    work(&first);
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}
