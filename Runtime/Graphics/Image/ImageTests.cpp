#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageResample.h"

namespace
{
    std::vector<uint8_t> ImageBytes(const ImageReference& image)
    {
        std::vector<uint8_t> bytes;
        for (int row = 0; row < image.GetHeight(); ++row)
            bytes.insert(bytes.end(), image.GetRowPtr(row), image.GetRowPtr(row) + image.GetRowBytes());
        return bytes;
    }

    std::vector<ImageResampleCall> s_Calls;
    void RecordCall(const ImageResampleCall& call) { s_Calls.push_back(call); }

    // Collects the scaler calls of one test.
    struct ResampleRecorder
    {
        ResampleRecorder()
        {
            s_Calls.clear();
            SetImageResampleObserver(&RecordCall);
        }
        ~ResampleRecorder() { SetImageResampleObserver(nullptr); }
    };
}

TEST(Image, ReferencesWithoutAnImageFormat_HaveNoPixelsAndBlitNothing)
{
    uint8_t pixels[64];
    std::memset(pixels, 0x77, sizeof(pixels));
    const ImageReference dxt(4, 4, 16, kTexFormatDXT5, pixels);
    const ImageReference r16(4, 4, 8, kTexFormatR16, pixels);
    const ImageReference empty(0, 4, 16, kTexFormatRGBA32, pixels);
    for (const ImageReference& reference : {dxt, r16, empty})
        EXPECT_EQ(nullptr, reference.GetImageData()) << reference.GetFormat();

    Image image(2, 2, kTexFormatRGBA32);
    std::memset(image.GetImageData(), 0x11, 16);
    ImageReference target = dxt;
    target.BlitImage(image);
    image.BlitImage(dxt);
    image.BlitImage(r16, ImageReference::kBlitBilinearScale);
    EXPECT_EQ(std::vector<uint8_t>(16, 0x11), ImageBytes(image));
    EXPECT_EQ(std::vector<uint8_t>(64, 0x77), std::vector<uint8_t>(pixels, pixels + 64));
}

TEST(Image, ClipImage_ClampsTheCornerWithoutShortening)
{
    Image image(8, 8, kTexFormatAlpha8);
    const ImageReference clipped = image.ClipImage(-5, 2, 10, 10);
    EXPECT_EQ(8, clipped.GetWidth());
    EXPECT_EQ(6, clipped.GetHeight());
    EXPECT_EQ(image.GetRowPtr(2), clipped.GetImageData());
    EXPECT_EQ(8, clipped.GetRowBytes());

    const ImageReference none(4, 4, 16, kTexFormatRGBA32, nullptr);
    const ImageReference clippedNone = none.ClipImage(0, 0, 2, 2);
    EXPECT_EQ(kTexFormatRGBA32, clippedNone.GetFormat());
    EXPECT_EQ(0, clippedNone.GetWidth());
    EXPECT_EQ(0, clippedNone.GetHeight());
    EXPECT_EQ(0, clippedNone.GetRowBytes());
    EXPECT_EQ(nullptr, clippedNone.GetImageData());
}

TEST(Image, HighQualityScale_PicksTheWorkingFormatAndFilters)
{
    struct Case
    {
        TextureFormat from, to, working;
    };
    const Case cases[] = {
        {kTexFormatARGB4444, kTexFormatRGB565, kTexFormatARGB32},
        {kTexFormatRGB565, kTexFormatRGBA32, kTexFormatRGBA32},
        {kTexFormatRGBA32, kTexFormatAlpha8, kTexFormatAlpha8},
        {kTexFormatRGBA4444, kTexFormatRGB565, kTexFormatRGBA32},
        {kTexFormatRGB565, kTexFormatRGB565, kTexFormatRGB24},
        {kTexFormatRHalf, kTexFormatRGHalf, kTexFormatNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.working, GetHighQualityWorkingFormat(c.from, c.to)) << c.from << " to " << c.to;

    Image source(4, 4, kTexFormatRGBA32);
    std::memset(source.GetImageData(), 200, 64);
    ResampleRecorder recorder;
    Image smaller(2, 2, kTexFormatRGBA32);
    smaller.BlitImage(source, ImageReference::kBlitHighQualityScale);
    Image larger(8, 2, kTexFormatRGBA32);
    larger.BlitImage(source, ImageReference::kBlitHighQualityScale);
    ASSERT_EQ(2u, s_Calls.size());
    EXPECT_EQ(GetMitchellFilterCode(), s_Calls[0].horizontalFilter);
    EXPECT_EQ(GetMitchellFilterCode(), s_Calls[0].verticalFilter);
    EXPECT_EQ(GetCubicBSplineFilterCode(), s_Calls[1].horizontalFilter);
    EXPECT_EQ(GetMitchellFilterCode(), s_Calls[1].verticalFilter);
    EXPECT_EQ(std::vector<uint8_t>(16, 200), ImageBytes(smaller));

    // Through a working format on both sides: 565 in and out via RGB24.
    Image flat(4, 4, kTexFormatRGB565);
    for (int i = 0; i < 16; ++i)
        ((uint16_t*)flat.GetImageData())[i] = 0xF800;
    Image flatSmall(2, 2, kTexFormatRGB565);
    flatSmall.BlitImage(flat, ImageReference::kBlitHighQualityScale);
    EXPECT_EQ(kTexFormatRGB24, s_Calls.back().workingFormat);
    EXPECT_EQ(0xF800, ((uint16_t*)flatSmall.GetImageData())[3]);
}

TEST(Image, CreateMipMap_AveragesSlicePairsOfAVolume)
{
    // 4x4x3 level, then 2x2x1, then 1x1x1 (one byte per pixel).
    std::vector<uint8_t> chain(4 * 4 * 3 + 2 * 2 + 1 + 16, 0xCD);
    for (int z = 0; z < 3; ++z)
        std::memset(chain.data() + z * 16, z == 0 ? 10 : z == 1 ? 30 : 250, 16);
    CreateMipMap(chain.data(), 4, 4, 3, kTexFormatAlpha8);
    EXPECT_EQ(std::vector<uint8_t>(4, 20), std::vector<uint8_t>(chain.begin() + 48, chain.begin() + 52));
    EXPECT_EQ(20, chain[52]);
    EXPECT_EQ(0xCD, chain[53]);
}

TEST(Image, SetAndReformat_KeepTheBufferWhenTheRulesSay)
{
    Image image(8, 8, kTexFormatRGBA32);
    uint8_t* buffer = image.GetImageData();
    image.SetImage(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(buffer, image.GetImageData());
    EXPECT_EQ(16, image.GetRowBytes());
    image.SetImage(2, 2, kTexFormatRGBA32, true);
    EXPECT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(8, image.GetRowBytes());

    Image same(4, 4, kTexFormatRGB24);
    uint8_t* before = same.GetImageData();
    same.ReformatImage(4, 4, kTexFormatRGB24);
    EXPECT_EQ(before, same.GetImageData());

    // Reformatting converts; from an invalid geometry the image ends empty.
    std::memset(same.GetImageData(), 9, 48);
    same.ReformatImage(4, 4, kTexFormatRGBA32, ImageReference::kBlitCopy);
    EXPECT_EQ(9, same.GetImageData()[0]);
    EXPECT_EQ(255, same.GetImageData()[3]);
    same.ReformatImage(0, 4, kTexFormatRGBA32);
    EXPECT_EQ(nullptr, same.GetImageData());
}

TEST(Image, HugeOrInvalidGeometry_GivesAnImageWithoutPixels)
{
    // Rows whose bytes pass 32 bits would wrap: no buffer instead.
    const Image wide(INT32_MAX / 2, 1, kTexFormatRGBAFloat);
    EXPECT_FALSE(wide.IsValid());
    const Image negative(-1, 4, kTexFormatRGBA32);
    EXPECT_FALSE(negative.IsValid());
    const Image compressed(4, 4, kTexFormatDXT1);
    EXPECT_FALSE(compressed.IsValid());
}

TEST(Image, BlitCopyCompressed_CopiesBlockRowsAndClearsTheRest)
{
    // 8x8 DXT1: two block rows of two 8-byte blocks; 12x12 has three of three.
    std::vector<uint8_t> source(32);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (uint8_t)(i + 1);
    std::vector<uint8_t> destination(72, 0xEE);
    BlitCopyCompressedImage(kTexFormatDXT1, source.data(), 8, 8, destination.data(), 12, 12, true);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 24; ++i)
        {
            const uint8_t expected = row < 2 && i < 16 ? source[row * 16 + i] : 0;
            EXPECT_EQ(expected, destination[row * 24 + i]) << "row " << row << ", byte " << i;
        }
    // A smaller destination gets only what fits.
    std::vector<uint8_t> small(8, 0xEE);
    BlitCopyCompressedImage(kTexFormatDXT1, source.data(), 8, 8, small.data(), 4, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(source.begin(), source.begin() + 8), small);
}

TEST(Image, PadImageBorder_ReplicatesTheLastColumnAndRow)
{
    Image image(4, 4, kTexFormatAlpha8);
    std::memset(image.GetImageData(), 0, 16);
    const uint8_t content[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(image.GetRowPtr(y), content[y], 3);
    PadImageBorder(image, 3, 2);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 3, 4, 5, 6, 6, 4, 5, 6, 6, 4, 5, 6, 6}), ImageBytes(image));
}
