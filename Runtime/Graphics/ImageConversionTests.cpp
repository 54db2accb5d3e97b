#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/ImageConversionCore.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using namespace image_conversion_testing;

    // Rows bottom first: row y is (y * 40, 100, 200, 255 - y) across.
    Bytes Rows(int width, int height, int channels)
    {
        Bytes pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t pixel[4] = {(uint8_t)(y * 40), (uint8_t)(x * 20), 200, (uint8_t)(255 - y)};
                pixels.insert(pixels.end(), pixel, pixel + channels);
            }
        return pixels;
    }

    Bytes Png(int width, int height)
    {
        Bytes file;
        ConvertBufferToPNGBuffer(Rows(width, height, 4).data(), width, height, width * 4, kTexFormatRGBA32, &file, AppendTo);
        return file;
    }

    Bytes Jpeg(int width, int height)
    {
        Bytes file;
        ConvertBufferToJPGBuffer(Rows(width, height, 3).data(), width, height, width * 3, 90, &file, AppendTo);
        return file;
    }

    class ImageConversionTest : public Texture2DOnRecordingDeviceTest
    {
    protected:
        static Bytes Level0(const Texture2D& texture)
        {
            ImageReference level;
            if (texture.GetTextureData() == nullptr || !texture.GetTextureData()->GetImageReference(&level, 0, 0))
                return Bytes();
            Bytes bytes;
            for (int y = 0; y < level.GetHeight(); ++y)
                bytes.insert(bytes.end(), level.GetRowPtr(y), level.GetRowPtr(y) + level.GetWidth() * GetBytesFromTextureFormat(level.GetFormat()));
            return bytes;
        }
    };
}

TEST_F(ImageConversionTest, Load_ChoosesTheDecoderByTheFirstByte_AndGivesTheErrorImageForAnythingElse)
{
    const Bytes png = Png(5, 3);
    const Bytes jpeg = Jpeg(48, 40);
    Bytes brokenCrc = png;
    brokenCrc[29] ^= 0xFF;  // the IHDR checksum
    // Cut halfway through the entropy-coded data after the start-of-scan marker.
    const uint8_t startOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(jpeg.end(), scan);
    const Bytes cutJpeg(jpeg.begin(), scan + (jpeg.end() - scan) / 2);
    const Bytes errorImage(kDummyErrorImage, kDummyErrorImage + sizeof(kDummyErrorImage));
    struct Case
    {
        const char* name;
        const uint8_t* bytes;
        size_t length;
        int width, height;
        TextureFormat format;
    };
    const uint8_t threeBytes[] = {1, 2, 3};
    const uint8_t notAJpeg[] = {0xFF, 0xD8, 0xFF, 0x00, 0x12};
    const Case cases[] = {
        {"PNG", png.data(), png.size(), 5, 3, kTexFormatARGB32},
        {"JPEG", jpeg.data(), jpeg.size(), 48, 40, kTexFormatRGB24},
        {"PNG with a broken checksum", brokenCrc.data(), brokenCrc.size(), 5, 3, kTexFormatARGB32},
        {"JPEG cut short", cutJpeg.data(), cutJpeg.size(), 48, 40, kTexFormatRGB24},
        {"other bytes", threeBytes, sizeof(threeBytes), 8, 8, kTexFormatRGB24},
        {"a JPEG start without a header", notAJpeg, sizeof(notAJpeg), 8, 8, kTexFormatRGB24},
        {"a PNG cut in its header", png.data(), 20, 8, 8, kTexFormatRGB24},
        {"no bytes", png.data(), 0, 8, 8, kTexFormatRGB24},
        {"null", nullptr, 100, 8, 8, kTexFormatRGB24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = MakeTexture();
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(texture, c.bytes, c.length, kLoadImageUncompressed, false));
        EXPECT_EQ(c.width, texture.GetDataWidth());
        EXPECT_EQ(c.height, texture.GetDataHeight());
        EXPECT_EQ(c.format, texture.GetDataFormat());
        EXPECT_TRUE(texture.IsReadable());
        if (c.width == 8)
        {
            EXPECT_EQ(errorImage, Level0(texture));
        }
    }
}

TEST_F(ImageConversionTest, DecodeThenEncode_KeepsThePictureUpright)
{
    // Level 0's rows run bottom first, the file's from the top.
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(texture, Png(4, 3).data(), Png(4, 3).size(), kLoadImageUncompressed, false));
    const Bytes level = Level0(texture);
    ASSERT_EQ(4u * 3 * 4, level.size());
    // ARGB: the first stream row (memory row 2 of the source) is the texture's last row.
    EXPECT_EQ((Bytes{253, 80, 0, 200}), Bytes(level.end() - 16, level.end() - 12));
    EXPECT_EQ((Bytes{255, 0, 0, 200}), Bytes(level.begin(), level.begin() + 4));

    dynamic_array<uint8_t> encoded;
    ASSERT_TRUE(Texture2D_EncodeTo(texture, encoded, 0, 0));
    EXPECT_EQ(PNG_COLOR_TYPE_RGBA, encoded[25]);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&png, encoded.data(), encoded.size()));
    png.format = PNG_FORMAT_RGBA;
    Bytes file(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, file.data(), 0, nullptr));
    const Bytes source = Rows(4, 3, 4);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Bytes(source.begin() + (2 - row) * 16, source.begin() + (3 - row) * 16), Bytes(file.begin() + row * 16, file.begin() + (row + 1) * 16))
            << "file row " << row;

    ASSERT_TRUE(Texture2D_EncodeTo(texture, encoded, 1, 90));
    EXPECT_EQ(0xFF, encoded[0]);
    EXPECT_EQ(0xD8, encoded[1]);
}

TEST_F(ImageConversionTest, HeaderAboveTheDecodeBudget_GivesTheErrorImage_WithAMessage)
{
    const uint64_t budget = GetImageDecodeBudget();
    EXPECT_EQ(256ull << 20, budget);
    SetImageDecodeBudget(32 * 32 * 4 - 1);
    Texture2D& texture = MakeTexture();
    LogCapture log;
    const Bytes png = Png(32, 32);
    EXPECT_TRUE(LoadMemoryBufferIntoTexture(texture, png.data(), png.size(), kLoadImageUncompressed, false));
    SetImageDecodeBudget(budget);
    EXPECT_EQ(8, texture.GetDataWidth());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_TRUE(log.Contains("Image of 32 x 32 pixels is larger than the decode budget of 4095 bytes"));
    EXPECT_EQ(texture.GetInstanceID(), log.Entries()[0].instanceID);
}

TEST_F(ImageConversionTest, Load_UploadsKeepsAMatchingTexture_DeclinesCompression_AndMarksNonReadable)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(5, 3, kTexFormatARGB32, 0, 1, -1, 0));
    const TextureID id = texture.GetTextureID();
    const Bytes png = Png(5, 3);
    m_Device.ClearRecord();
    EXPECT_TRUE(LoadMemoryBufferIntoTexture(texture, png.data(), png.size(), kLoadImageCompressed, true));
    EXPECT_EQ(kTexFormatARGB32, texture.GetDataFormat()) << "no DXT compressor: the pixels stay uncompressed";
    EXPECT_EQ(id, texture.GetTextureID());
    const std::vector<RecordingGfxDevice::Call> uploads = m_Device.GetCalls(RecordingGfxDevice::kUploadTexture2D);
    EXPECT_EQ(1, std::count_if(uploads.begin(), uploads.end(), [&](const RecordingGfxDevice::Call& call) { return call.args[0] == id; }));
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.IsUnreloadable());
    EXPECT_EQ(nullptr, texture.GetTextureData()) << "the CPU copy goes after the upload";
}
