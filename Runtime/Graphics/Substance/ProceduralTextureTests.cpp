// The procedural texture: the generated format, its stored form, the
// placeholder, baked and generated uploads on a recording device, and pixel
// reads of a readable material's raw output.
#include "Runtime/Graphics/Substance/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTestSupport.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef ProceduralObjectsTest ProceduralTextureTest;

    std::vector<RecordingGfxDevice::Call> Uploads(RecordingGfxDevice& device) { return device.GetCalls(RecordingGfxDevice::kUploadTexture2D); }
    // Size, width, height, format, mip count and flags of an upload.
    std::vector<double> Geometry(const RecordingGfxDevice::Call& upload) { return std::vector<double>(upload.args.begin() + 3, upload.args.begin() + 9); }

    // Texel i of a w x h RGBA32 level holds (i, i >> 8, 7, 255).
    std::vector<uint8_t> NumberedPixels(int width, int height, size_t totalBytes)
    {
        std::vector<uint8_t> pixels(totalBytes, 0);
        for (int i = 0; i < width * height; ++i)
        {
            pixels[4 * i] = (uint8_t)i;
            pixels[4 * i + 1] = (uint8_t)(i >> 8);
            pixels[4 * i + 2] = 7;
            pixels[4 * i + 3] = 255;
        }
        return pixels;
    }
}

TEST(ProceduralTextureFormat, OutputFormatsGiveTheGeneratedTextureFormat)
{
    const int cases[][2] = {{0, kTexFormatPVRTC_RGBA4}, {1, kTexFormatRGBA32}, {2, kTexFormatPVRTC_RGB4}, {3, kTexFormatRGBA32}, {4, kTexFormatRGBA32}, {-1, kTexFormatRGBA32}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], GetSubstanceTextureFormat(c[0])) << c[0];
}

TEST_F(ProceduralTextureTest, StoredForm_ReadsBack_AndAFormatAbove3ReadsAs0)
{
    ProceduralMaterial& material = Produce<ProceduralMaterial>();
    ProceduralTexture& source = Produce<ProceduralTexture>();
    source.SetName("Wood_Diffuse");
    source.SetSubstanceMaterial(&material);
    ProceduralTextureData& data = source.GetData();
    data.substanceTextureUID = 0x1234567800000009ull;
    data.type = 2;
    data.alphaSource = 5;
    data.alphaSourceUID = 0x0000000A00000000ull;
    data.alphaSourceIsGrayscale = false;
    data.alphaSourceIsInverted = true;
    data.mipmaps = 3;
    data.format = 2;
    source.GetSettings().m_FilterMode = kTexFilterNearest;
    source.GetBakedData() = {1, 2, 3, 4, 5};
    source.GetBakedParameters() = {2, 1, 1, kTexFormatRGBA32};
    source.SetUsageMode(3);
    source.SetStoredColorSpace(kTexColorSpaceSRGB);
    for (int format : {2, 5})
    {
        SCOPED_TRACE(format);
        data.format = format;
        SerializedFileWriter writer;
        writer.AddObject(source, 1);
        writer.MapInstanceID(material.GetInstanceID(), 0, 2);
        ScopedLocalIDTable localIDs(std::map<int64_t, int>{{2, material.GetInstanceID()}});
        ProceduralTexture& read = Produce<ProceduralTexture>();
        ReadBack(writer, read);
        EXPECT_STREQ("Wood_Diffuse", read.GetName());
        EXPECT_EQ(material.GetInstanceID(), read.GetSubstanceMaterial().GetInstanceID());
        const ProceduralTextureData& got = read.GetData();
        EXPECT_EQ(0x1234567800000009ull, got.substanceTextureUID);
        EXPECT_EQ(2, got.type);
        EXPECT_EQ(5, got.alphaSource);
        EXPECT_EQ(0x0000000A00000000ull, got.alphaSourceUID);
        EXPECT_FALSE(got.alphaSourceIsGrayscale);
        EXPECT_TRUE(got.alphaSourceIsInverted);
        EXPECT_EQ(3, got.mipmaps);
        EXPECT_EQ(format == 5 ? 0 : 2, got.format);
        EXPECT_EQ(kTexFilterNearest, read.GetSettings().m_FilterMode);
        EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 4, 5}), read.GetBakedData());
        EXPECT_EQ(2, read.GetBakedParameters().width);
        EXPECT_EQ(kTexFormatRGBA32, read.GetBakedParameters().textureFormat);
        EXPECT_EQ(3, read.GetUsageMode());
        EXPECT_EQ(kTexColorSpaceSRGB, read.GetStoredColorSpace());
    }
}

TEST_F(ProceduralTextureTest, Awake_UploadsThePlaceholderOrTheBakedData_AndKeepsATextureAlreadyThere)
{
    ProceduralTexture& empty = Produce<ProceduralTexture>();
    empty.SetUsageMode(3);
    m_Device.ClearRecord();
    empty.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(1u, Uploads(m_Device).size());
    const RecordingGfxDevice::Call placeholder = Uploads(m_Device)[0];
    EXPECT_EQ(std::vector<double>({4, 1, 1, kTexFormatARGB32, 1, kUploadTextureDontUseSubImage, 3}),
              std::vector<double>(placeholder.args.begin() + 3, placeholder.args.begin() + 10));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>((uintptr_t)placeholder.args[2]);
    EXPECT_EQ(0, std::memcmp(bytes, "\xFF\x00\x00\xFF", 4));
    EXPECT_EQ(ProceduralTextureData::kPlaceholder, empty.GetData().uploadState);
    EXPECT_EQ(empty.GetInstanceID(), empty.GetData().textureInstanceID);
    EXPECT_EQ(4, empty.GetUsageMode()) << "normal-map usage 3 becomes 4";
    EXPECT_EQ(4, empty.GetData().usageMode);
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, empty.GetData().runtimeTextureFormat);

    ProceduralTexture& baked = Produce<ProceduralTexture>();
    baked.GetBakedParameters() = {4, 4, 3, kTexFormatRGBA32};
    baked.GetBakedData().assign((size_t)CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 3), 9);
    const size_t bakedSize = baked.GetBakedData().size();
    m_Device.ClearRecord();
    baked.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(1u, Uploads(m_Device).size());
    EXPECT_EQ(std::vector<double>({(double)bakedSize, 4, 4, kTexFormatRGBA32, 3, kUploadTextureDontUseSubImage}),
              Geometry(Uploads(m_Device)[0]));
    EXPECT_EQ(ProceduralTextureData::kBaked, baked.GetData().uploadState);
    EXPECT_TRUE(baked.GetBakedData().empty()) << "the CPU copy goes after the upload";
    EXPECT_EQ(4, baked.GetDataWidth());
    EXPECT_EQ(3, baked.CountMipmaps());
    EXPECT_EQ(&baked, Texture::FindTextureByID(baked.GetTextureID()));

    for (int state : {ProceduralTextureData::kBaked, ProceduralTextureData::kGenerated})
    {
        SCOPED_TRACE(state);
        baked.GetData().uploadState = state;
        baked.GetBakedData().assign(bakedSize, 1);
        m_Device.ClearRecord();
        baked.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
        EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    }

    baked.UnloadFromGfxDevice(false);
    EXPECT_EQ(ProceduralTextureData::kNothingUploaded, baked.GetData().uploadState);
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
}

TEST_F(ProceduralTextureTest, GeneratedPixels_OfTheSameGeometryReplaceTheContents_AndAFullChainIsCounted)
{
    ProceduralTexture& texture = Produce<ProceduralTexture>();
    texture.GetData().format = 1;
    texture.AwakeFromLoad(kDefaultAwakeFromLoad);
    const size_t chain = (size_t)CalculateMipMapOffset(256, 256, kTexFormatRGBA32, 9);
    std::vector<uint8_t> pixels(chain, 3);
    SubstanceTexture_ record = {pixels.data(), 256, 256, 0, 0, 0};
    m_Device.ClearRecord();
    texture.UploadSubstanceTexture(record);
    EXPECT_EQ(9, record.mipmapCount) << "stored back";
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture)) << "the placeholder goes";
    ASSERT_EQ(1u, Uploads(m_Device).size());
    EXPECT_EQ(std::vector<double>({(double)chain, 256, 256, kTexFormatRGBA32, 9, kUploadTextureDontUseSubImage}),
              Geometry(Uploads(m_Device)[0]));
    EXPECT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState);
    EXPECT_EQ(256, texture.GetDataWidth());
    EXPECT_TRUE(texture.HasMipMap());
    EXPECT_FLOAT_EQ(1.0F / 256.0F, texture.GetTexelSizeX());

    texture.UploadSubstanceTexture(record);
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture)) << "no delete for new contents";
    ASSERT_EQ(2u, Uploads(m_Device).size());
    EXPECT_EQ(0, Uploads(m_Device)[1].args[8]) << "replaces";
    EXPECT_EQ(ProceduralTextureData::kGenerated, texture.GetData().uploadState);
    EXPECT_TRUE(texture.GetBakedData().empty()) << "no owner, nothing kept";

    SubstanceTexture_ smaller = {pixels.data(), 128, 128, 0, 0, 1};
    texture.UploadSubstanceTexture(smaller);
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    EXPECT_EQ(kUploadTextureDontUseSubImage, Uploads(m_Device).back().args[8]);
    EXPECT_FALSE(texture.HasMipMap());
}

TEST_F(ProceduralTextureTest, AReadableRawOutput_KeepsItsTopLevel_ForPixelReadsWithoutTheDevice)
{
    ProceduralMaterial& material = Produce<ProceduralMaterial>();
    material.SetName("Marble");
    material.EnableFlag(kProceduralReadable);
    ProceduralTexture& texture = Produce<ProceduralTexture>();
    texture.SetOwner(&material);
    texture.GetData().format = 1;
    texture.AwakeFromLoad(kDefaultAwakeFromLoad);
    const size_t chain = (size_t)CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 3);
    std::vector<uint8_t> pixels = NumberedPixels(4, 2, chain);
    SubstanceTexture_ record = {pixels.data(), 4, 2, 0, 0, 3};
    texture.UploadSubstanceTexture(record);
    ASSERT_EQ(4u * 2u * 4u, texture.GetBakedData().size());
    EXPECT_EQ(3, texture.GetBakedParameters().mipLevels);

    m_Device.ClearRecord();
    std::vector<ColorRGBA32> colors;
    ASSERT_TRUE(texture.GetPixels32(colors));
    ASSERT_EQ(8u, colors.size());
    EXPECT_EQ(ColorRGBA32(5, 0, 7, 255), colors[5]);
    EXPECT_TRUE(m_Device.GetCalls().empty()) << "read from the kept copy";

    // Straight into a destination of the top level's geometry; through the
    // blitter into any other (never past a smaller destination's end).
    Image same(4, 2, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImageImpl(&same, ImageReference::kBlitCopy, false, 0));
    EXPECT_EQ(0, std::memcmp(same.GetImageData(), pixels.data(), 32));
    Image smaller(2, 1, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImageImpl(&smaller, ImageReference::kBlitBilinearScale, false, 0));
    Image alpha(4, 2, kTexFormatAlpha8);
    ASSERT_TRUE(texture.ExtractImageImpl(&alpha, ImageReference::kBlitCopy, false, 0));
    EXPECT_EQ(255, alpha.GetImageData()[3]);
}

TEST_F(ProceduralTextureTest, PixelReads_OfARawlessOrUnreadableOutput_Warn)
{
    ProceduralMaterial& material = Produce<ProceduralMaterial>();
    material.SetName("Marble");
    ProceduralTexture& texture = Produce<ProceduralTexture>();
    texture.SetOwner(&material);
    std::vector<ColorRGBA32> colors;
    const struct
    {
        int format;
        bool readable;
        const char* warning;
    } cases[] = {
        {0, true, "Substance Marble should be set to RAW in order to use GetPixels32 on its texture outputs."},
        {1, false, "The isReadable property of Substance Marble should be set to true in order to use GetPixels32 on its texture outputs."},
        {1, true, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        texture.GetData().format = c.format;
        material.EnableFlag(kProceduralReadable, c.readable);
        LogCapture log;
        EXPECT_FALSE(texture.GetPixels32(colors));
        if (c.warning != nullptr)
        {
            ASSERT_EQ(1u, log.Entries().size()) << log.Text();
            EXPECT_EQ(0u, log.Entries()[0].text.rfind(c.warning, 0)) << log.Entries()[0].text;
            EXPECT_EQ(LogType_Warning, log.Entries()[0].type);
        }
        else
            EXPECT_TRUE(log.Entries().empty()) << "nothing kept: no pixels, no warning";
        Image image(2, 2, kTexFormatRGBA32);
        LogCapture extraction;
        EXPECT_FALSE(texture.ExtractImageImpl(&image, ImageReference::kBlitCopy, false, 0));
        EXPECT_NE(std::string::npos, extraction.Text().find("Texture data not accessible.")) << extraction.Text();
        EXPECT_EQ(texture.GetInstanceID(), extraction.Entries().back().instanceID);
    }
    // A texture outliving its material names itself.
    texture.SetName("Marble_Diffuse");
    texture.GetData().format = 0;
    DestroySingleObject(&material);
    EXPECT_EQ(nullptr, texture.GetOwner());
    LogCapture log;
    EXPECT_FALSE(texture.GetPixels32(colors));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(0u, log.Entries()[0].text.rfind("Substance Marble_Diffuse should be set to RAW", 0)) << log.Text();
}
