// The cube map: its size rules, the single upload of its six faces with
// clamp forced, the mip rebuild per face, a block without six faces, the
// streamed upload's fields and a round trip through the data writer.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef Texture2DOnRecordingDeviceTest CubemapTest;

    // Face f's level 0 filled with bytes f * 16 + channel.
    void FillFaces(Cubemap& cube)
    {
        for (int face = 0; face < 6; ++face)
        {
            ImageReference level;
            ASSERT_TRUE(cube.GetWriteImageReference(&level, face, 0));
            for (int y = 0; y < level.GetHeight(); ++y)
                for (int x = 0; x < level.GetWidth() * 4; ++x)
                    level.GetRowPtr(y)[x] = (uint8_t)(face * 16 + x % 4);
        }
    }

    std::vector<uint8_t> TextureBytes(const Texture2D& texture)
    {
        const SharedTextureData* data = texture.GetTextureData();
        return data != nullptr && data->HasStorage() ? std::vector<uint8_t>(data->GetData(), data->GetData() + data->GetDataSize())
                                                     : std::vector<uint8_t>();
    }
}

TEST_F(CubemapTest, InitTexture_WantsSquarePowerOfTwoFaces_AndAlwaysMakesSix)
{
    struct Case
    {
        int width, height;
        const char* error;  // null: made
    };
    for (const Case& c : { Case{ 64, 32, "Cubemap faces must be square" }, Case{ 48, 48, "Texture has non-power of two size" },
                           Case{ 16, 16, nullptr } })
    {
        Cubemap& cube = MakeObject<Cubemap>();
        LogCapture log;
        EXPECT_EQ(c.error == nullptr, cube.InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1, -1, 0)) << c.width;
        if (c.error != nullptr)
        {
            ASSERT_EQ(1u, log.Entries().size()) << c.width;
            EXPECT_EQ(0u, log.Entries()[0].text.rfind(c.error, 0)) << log.Entries()[0].text;
            EXPECT_EQ(cube.GetInstanceID(), log.Entries()[0].instanceID);
            EXPECT_EQ(nullptr, cube.GetTextureData());
            continue;
        }
        EXPECT_EQ(6, cube.GetImageCount()) << "the image count asked for is ignored";
        EXPECT_EQ(16, cube.GetGLWidth());
        EXPECT_EQ(kTexDimCube, cube.GetDimension());
        EXPECT_EQ(6u, cube.GetSourceTextures().size());
    }
}

TEST_F(CubemapTest, Upload_SendsTheSixFacesInOneCall_AndForcesClamp)
{
    Cubemap& cube = MakeObject<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMap, 6, -1, 0));
    cube.GetSettings().m_WrapMode = kTexWrapRepeat;
    FillFaces(cube);
    m_Device.ClearRecord();
    cube.UpdateImageData();
    cube.UpdateImageDataDontTouchMipmap();

    const std::vector<RecordingGfxDevice::Call> uploads = m_Device.GetCalls(RecordingGfxDevice::kUploadTextureCube);
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    const double faceBytes = (double)CalculateImageMipMapSize(8, 8, kTexFormatRGBA32);
    EXPECT_EQ((double)cube.GetTextureID(), uploads[0].args[0]);
    EXPECT_EQ(faceBytes * 6, uploads[0].args[2]);
    EXPECT_EQ(faceBytes, uploads[0].args[3]);
    EXPECT_EQ(8, uploads[0].args[4]);
    EXPECT_EQ(4, uploads[0].args[6]) << "mip count";
    EXPECT_EQ(kUploadTextureDefault | kUploadTextureDontUseSubImage, uploads[0].args[7]) << "a new device texture";
    EXPECT_EQ(kUploadTextureDefault, uploads[1].args[7]) << "an update";
    EXPECT_EQ(kTexWrapClamp, cube.GetWrapMode());
    const std::vector<RecordingGfxDevice::Call> params = m_Device.GetCalls(RecordingGfxDevice::kSetTextureParams);
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(kTexDimCube, params.back().args[1]);
    EXPECT_EQ(kTexWrapClamp, params.back().args[3]);
    EXPECT_EQ(&cube, Texture::FindTextureByID(cube.GetTextureID()));

    // The rebuild filled every face's chain from its own level 0.
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* level1 = cube.GetTextureData()->GetImagePointer(face, 1);
        EXPECT_EQ(face * 16 + 1, level1[1]) << face;
    }
}

TEST_F(CubemapTest, ABlockWithoutSixFaces_IsNeitherRebuiltNorUploaded)
{
    Cubemap& cube = MakeObject<Cubemap>();
    ASSERT_TRUE(cube.Texture2D::InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMap, 1, -1, 0));
    m_Device.ClearRecord();
    LogCapture log;
    cube.RebuildMipMap();
    cube.UploadTexture(false);
    EXPECT_TRUE(log.Contains("Cubemap must have 6 faces"));
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureCube)) << "six faces would be read from one";

    Cubemap& empty = MakeObject<Cubemap>();
    log.Clear();
    empty.UploadTexture(false);
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"));
}

TEST_F(CubemapTest, AStreamedUpload_CarriesTheFacesAsOneImage_WithClamp)
{
    Cubemap& cube = MakeObject<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(16, 16, kTexFormatRGBA32, 0, 6, -1, 0));
    FileTextureUploadInstruction instruction;
    UploadSettings settings;
    settings.wrap = kTexWrapRepeat;
    settings.convertedCopies = true;
    settings.paddedToUnscaled = true;
    instruction.settings = PackUploadSettings(settings);
    cube.UpdateFileTextureUploadInstruction(&instruction);
    EXPECT_EQ(16u * 16 * 4, instruction.faceDataSize);
    EXPECT_EQ(16u * 16 * 4 * 6, instruction.imageSize);
    EXPECT_EQ(1, instruction.imageCount);
    EXPECT_EQ(16, instruction.width);
    const UploadSettings after = UnpackUploadSettings(instruction.settings);
    EXPECT_EQ(kTexWrapClamp, after.wrap);
    EXPECT_EQ(kTexDimCube, after.dimension) << "the upload manager uploads it as a cube";
    EXPECT_FALSE(after.convertedCopies);
    EXPECT_FALSE(after.paddedToUnscaled);
    EXPECT_EQ(kTexWrapClamp, cube.GetWrapMode());
}

TEST_F(CubemapTest, AWrittenCube_ReadsBackEqualThroughTheDataWriter_AndSamplesWithClamp)
{
    Cubemap& source = MakeObject<Cubemap>();
    source.SetName("Sky");
    ASSERT_TRUE(source.InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, 0));
    FillFaces(source);
    source.GetSettings().m_WrapMode = kTexWrapRepeat;
    Cubemap& streamed = MakeObject<Cubemap>();
    Cubemap& safe = MakeObject<Cubemap>();
    m_Device.ClearRecord();
    ReadBackThroughBothReaders(source, streamed, safe);
    for (const Cubemap* back : { &streamed, &safe })
    {
        EXPECT_STREQ("Sky", back->GetName());
        EXPECT_EQ(6, back->GetImageCount());
        EXPECT_EQ(TextureBytes(source), TextureBytes(*back));
        EXPECT_EQ(6u, const_cast<Cubemap*>(back)->GetSourceTextures().size());
        EXPECT_EQ(kTexWrapClamp, back->GetWrapMode()) << "stored as repeat";
    }
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureCube));
    EXPECT_EQ(kTexWrapClamp, m_Device.GetCalls(RecordingGfxDevice::kSetTextureParams).back().args[3]);
}
