#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class Texture2DPixelAccessTest : public Texture2DOnRecordingDeviceTest
    {
    protected:
        static std::vector<ColorRGBA32> Pixels(const Texture2D& texture)
        {
            std::vector<ColorRGBA32> pixels((size_t)texture.GetDataWidth() * texture.GetDataHeight());
            EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), (int)pixels.size()));
            return pixels;
        }
    };
}

TEST_F(Texture2DPixelAccessTest, GetPixels32_OfACompressedLevel_NeedsTheFormatsMinimumBlockArea)
{
    Texture2D& texture = MakeTexture(2, 2, kTexFormatPVRTC_RGB4);
    std::vector<ColorRGBA32> pixels(64);
    LogCapture log;
    EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), 64));
    EXPECT_FALSE(texture.GetPixels32(0, pixels.data(), 63));
    EXPECT_TRUE(log.Contains("GetPixels32 failed: insufficent pixel buffer size (63), must be at least 8 x 8"));
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(Texture2DPixelAccessTest, SinglePixelAccess_RefusesUndefinedImages_AndFailedReadsAnswerOpaqueWhite)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32);
    LogCapture log;
    texture.SetPixel(1, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("SetPixel called on an undefined image (valid values are 0 - 0"));
    const ColorRGBAf white = texture.GetPixelBilinear(3, 0.5F, 0.5F);
    EXPECT_TRUE(log.Contains("GetPixelBilinear called on an undefined image (valid values are 0 - 0"));
    const ColorRGBAf none = MakeTexture(0, 0, kTexFormatRGBA32).GetPixelBilinear(0, 0.5F, 0.5F);
    for (const ColorRGBAf& c : {white, none})
    {
        EXPECT_EQ(1.0F, c.r);
        EXPECT_EQ(1.0F, c.g);
        EXPECT_EQ(1.0F, c.b);
        EXPECT_EQ(1.0F, c.a);
    }

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture.SetPixel(0, x, y, ColorRGBAf(1, 0, 0, 1));
    texture.SetPixel(0, 1, 2, ColorRGBAf(0, 1, 0, 1));
    EXPECT_TRUE(Pixels(texture)[2 * 4 + 1] == ColorRGBA32(0, 255, 0, 255));
    const ColorRGBAf sampled = texture.GetPixelBilinear(0, 0.0F, 0.0F);
    EXPECT_EQ(1.0F, sampled.r);
    EXPECT_EQ(0.0F, sampled.b);
}

TEST_F(Texture2DPixelAccessTest, PixelDataMessages_AreLoggedOncePerText)
{
    Texture2D& empty = MakeTexture(0, 0, kTexFormatRGBA32);
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        empty.SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    empty.SetIsReadable(false);
    for (int i = 0; i < 3; ++i)
        empty.GetPixelBilinear(0, 0, 0);
    Texture2D& flat = MakeTexture();
    ASSERT_TRUE(flat.InitTexture(0, 4, kTexFormatRGBA32, 0, 1, -1, 0));
    for (int i = 0; i < 3; ++i)
        flat.SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(1u, log.Count("Texture '' has no data"));
    EXPECT_EQ(1u, log.Count("Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in "
                            "the Texture Import Settings."));
    EXPECT_EQ(1u, log.Count("Texture '' is degenerate (dimensions 0x4)"));
    EXPECT_EQ(3u, log.Entries().size());
}

TEST_F(Texture2DPixelAccessTest, SetPixels32_OnePixelShort_ChangesNothingAndLogsNothing)
{
    Texture2D& texture = MakeTexture(3, 2, kTexFormatRGBA32);
    const std::vector<ColorRGBA32> before = Pixels(texture);
    const std::vector<ColorRGBA32> red(6, ColorRGBA32(255, 0, 0, 255));
    LogCapture log;
    texture.SetPixels32(0, red.data(), 5);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(before == Pixels(texture));
    texture.SetPixels32(0, red.data(), 6);
    EXPECT_TRUE(red == Pixels(texture));
}

TEST_F(Texture2DPixelAccessTest, ApplyMakingNoLongerReadable_KeepsTheDeviceTextureThroughUnloadAndUpload)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32);
    texture.Apply(false, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_EQ(nullptr, texture.GetTextureData()) << "the upload dropped the CPU copy";
    m_Device.ClearRecord();
    texture.UnloadFromGfxDevice(false);
    texture.UploadToGfxDevice();
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
}

TEST_F(Texture2DPixelAccessTest, ReadPixels_RefusesOutOfBoundsDestinations_AndShortensForNegativeOrigins)
{
    Texture2D& texture = MakeTexture(8, 4, kTexFormatRGB24);
    m_Device.BeginFrame();
    LogCapture log;
    texture.ReadPixels(0, 0, 0, 2, 2, 8, 0, false, false);
    EXPECT_TRUE(log.Contains("Trying to read pixels out of bounds"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kReadbackImage));

    log.Clear();
    texture.ReadPixels(0, -3, 1, 20, 2, 2, 1, false, false);
    EXPECT_TRUE(log.Entries().empty());
    const std::vector<RecordingGfxDevice::Call> reads = m_Device.GetCalls(RecordingGfxDevice::kReadbackImage);
    ASSERT_EQ(1u, reads.size());
    // left, bottom, width, height, destX, destY: 20 - 3 texels, cut to the 6 left of destX 2.
    EXPECT_EQ((std::vector<double>{0, 1, 6, 2, 2, 1}), std::vector<double>(reads[0].args.begin() + 1, reads[0].args.end()));

    Texture2D& unsupported = MakeTexture(4, 4, kTexFormatRGB565);
    unsupported.ReadPixels(0, 0, 0, 2, 2, 0, 0, false, false);
    EXPECT_TRUE(log.Contains("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf"));
    m_Device.EndFrame();
}

TEST_F(Texture2DPixelAccessTest, EncodeOfACompressedTexture_LogsTheUnsupportedFormat)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatDXT1);
    LogCapture log;
    std::vector<uint8_t> encoded;
    EXPECT_FALSE(texture.EncodeToPNG(encoded));
    EXPECT_TRUE(encoded.empty());
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"));
    EXPECT_EQ(texture.GetInstanceID(), log.Entries().at(0).instanceID);
}
