// The built-in generated textures on the recording device: built once, their
// texels, the random-rotation table from the generator's fixed start, the
// dither masks, the textures made only with volume textures, the attenuation
// curve's texture, and the twenty built-in properties bound to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class GeneratedTexturesTest : public Texture2DOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            Texture2DOnRecordingDeviceTest::SetUp();
            builtintex::ForgetBuiltinTexturesForTests();
            GetGraphicsCaps().has3DTextures = true;
            GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] = true;
        }
        void TearDown() override
        {
            builtintex::ForgetBuiltinTexturesForTests();
            builtintex::SetLightAttenuationCurve(nullptr);
            Texture2DOnRecordingDeviceTest::TearDown();
        }
        // The texture the device's built-in property k is bound to.
        Texture* Bound(int k) const
        {
            return Texture::FindTextureByID(m_Device.GetBuiltinParamValues().GetTexEnvParam(k).textureID);
        }
        static std::vector<uint8_t> Level0(const Texture2D& texture)
        {
            const SharedTextureData* data = texture.GetTextureData();
            const int64_t bytes = CalculateImageSize(texture.GetDataWidth(), texture.GetDataHeight(), texture.GetDataFormat());
            return std::vector<uint8_t>(data->GetData(), data->GetData() + bytes);
        }
    };

    const int kWhite = 0, kRed = 2, kGrayscaleRamp = 5, kDitherMaskLOD = 15, kDitherMaskLOD2D = 16, kRandomRotation = 17, kNHxRoughness = 18;
}

TEST_F(GeneratedTexturesTest, ReinitBinds_TheTwentyBuiltInProperties_ToTheirTextures)
{
    // Once before the capture: the process's first allocations may note
    // things about the address space.
    builtintex::GenerateBuiltinTextures();
    builtintex::ForgetBuiltinTexturesForTests();
    LogCapture log;
    builtintex::GenerateBuiltinTextures();
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_TRUE(entry.type != LogType_Error && entry.type != LogType_Warning && entry.type != LogType_Assert) << entry.text;
    struct Binding
    {
        const char* property;
        const char* texture;
        int dimension;
    };
    const Binding expected[20] = {
        { "white", "ZuvevWhite", 2 },
        { "black", "ZuvevBlack", 2 },
        { "red", "ZuvevRed", 2 },
        { "gray", "ZuvevGrey", 2 },
        { "grey", "ZuvevGrey", 2 },
        { "grayscaleRamp", "ZuvevGrayscaleRamp", 2 },
        { "greyscaleRamp", "ZuvevGrayscaleRamp", 2 },
        { "bump", "ZuvevNormalMap", 2 },
        { "blackCube", "ZuvevBlackCube", 4 },
        { "lightmap", "ZuvevBlack", 2 },
        { "zuvev_Lightmap", "ZuvevBlack", 2 },
        { "zuvev_LightmapInd", "ZuvevBlack", 2 },
        { "zuvev_DynamicLightmap", "ZuvevBlack", 2 },
        { "zuvev_DynamicDirectionality", "ZuvevBlack", 2 },
        { "zuvev_DynamicNormal", "ZuvevBlack", 2 },
        { "_DitherMaskLOD", "ZuvevDitherMask3D", 3 },
        { "_DitherMaskLOD2D", "ZuvevDitherMask2D", 2 },
        { "zuvev_RandomRotation16", "ZuvevRandomRotation", 2 },
        { "zuvev_NHxRoughness", "ZuvevNHxRoughness", 2 },
        { "zuvev_SpecCube0", "ZuvevBlackCube", 4 },
    };
    for (int k = 0; k < 20; ++k)
    {
        EXPECT_STREQ(expected[k].property, GetBuiltinTexEnvParamName(k));
        const Texture* texture = Bound(k);
        ASSERT_NE(nullptr, texture) << k;
        EXPECT_EQ(expected[k].texture, std::string(texture->GetName())) << k;
        EXPECT_EQ(expected[k].dimension, m_Device.GetBuiltinParamValues().GetTexEnvParam(k).boundDimension) << k;
        EXPECT_EQ(61, texture->GetHideFlags()) << k;
    }
    EXPECT_EQ(nullptr, Bound(20)) << "the properties after the table stay unbound";
    EXPECT_EQ(builtintex::GetBlackTextureID(), m_Device.GetBuiltinParamValues().GetTexEnvParam(9).textureID);
    EXPECT_EQ(builtintex::GetBlackCubeTextureID(), m_Device.GetBuiltinParamValues().GetTexEnvParam(19).textureID);
    EXPECT_EQ("ZuvevWhite", std::string(builtintex::GetWhiteTexture()->GetName()));
    EXPECT_EQ("ZuvevHalo", std::string(builtintex::GetHaloTexture()->GetName()));
    EXPECT_EQ(nullptr, builtintex::GetAttenuationTexture()) << "no curve installed";
}

TEST_F(GeneratedTexturesTest, ASecondGeneration_BuildsNothing_UntilTheTexturesAreGone)
{
    EXPECT_EQ(nullptr, builtintex::GetWhiteTexture());
    EXPECT_EQ(0, builtintex::GetBlackTextureID());
    builtintex::GenerateBuiltinTextures();
    Texture2D* white = builtintex::GetWhiteTexture();
    const int uploads = m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D);
    builtintex::GenerateBuiltinTextures();
    EXPECT_EQ(uploads, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    EXPECT_EQ(white, builtintex::GetWhiteTexture());

    // What a shutdown does: every object destroyed; the next start builds again.
    std::vector<Texture*> built;
    for (const auto& entry : *Texture::s_TextureIDMap)
        if (entry.second->GetHideFlags() == 61)
            built.push_back(entry.second);
    for (Texture* texture : built)
        DestroySingleObject(texture);
    EXPECT_EQ(nullptr, builtintex::GetWhiteTexture());
    builtintex::GenerateBuiltinTextures();
    ASSERT_NE(nullptr, builtintex::GetWhiteTexture());
    EXPECT_GT(m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D), uploads);
}

TEST_F(GeneratedTexturesTest, Texels_OfTheRampHaloAndRedTexture)
{
    builtintex::GenerateBuiltinTextures();
    const Texture2D& halo = *builtintex::GetHaloTexture();
    EXPECT_EQ(kTexFormatAlpha8, halo.GetDataFormat());
    const std::vector<uint8_t> haloTexels = Level0(halo);
    EXPECT_EQ(254, haloTexels[32 * 64 + 32]);
    EXPECT_EQ(0, haloTexels[0]);
    EXPECT_EQ(kTexWrapClamp, halo.GetWrapMode());

    const Texture2D& ramp = static_cast<const Texture2D&>(*Bound(kGrayscaleRamp));
    const std::vector<uint8_t> rampTexels = Level0(ramp);
    for (int y = 0; y < 2; ++y)
        for (int x : { 0, 1, 128, 255 })
            EXPECT_EQ(std::vector<uint8_t>(4, (uint8_t)x), std::vector<uint8_t>(rampTexels.begin() + (y * 256 + x) * 4, rampTexels.begin() + (y * 256 + x) * 4 + 4));
    EXPECT_EQ(kTexWrapClamp, ramp.GetWrapMode());

    const Texture2D& red = static_cast<const Texture2D&>(*Bound(kRed));
    const std::vector<uint8_t> redTexels = Level0(red);
    EXPECT_EQ(std::vector<uint8_t>({ 0xFF, 0, 0, 0 }), std::vector<uint8_t>(redTexels.begin(), redTexels.begin() + 4));
    EXPECT_EQ(0, red.GetTextureData()->GetImagePointer(0, 2)[3]) << "the rebuilt chain keeps alpha 0";
    for (int k = 0; k < 20; ++k)
        if (k != kRed)
            EXPECT_FALSE(Bound(k)->HasMipMap()) << k;
    EXPECT_TRUE(red.HasMipMap());
    EXPECT_EQ(0, static_cast<const Texture2D&>(*Bound(kWhite)).GetAnisoLevel());
    EXPECT_EQ(kTexColorSpaceSRGB, Bound(kWhite)->GetStoredColorSpace());
    EXPECT_EQ(kTexColorSpaceLinear, Bound(kRandomRotation)->GetStoredColorSpace());
}

TEST_F(GeneratedTexturesTest, TheRandomRotationTable_StartsFromTheGeneratorsFixedState_AndRepeatsInAFreshStart)
{
    builtintex::GenerateBuiltinTextures();
    const std::vector<uint8_t> first = Level0(static_cast<const Texture2D&>(*Bound(kRandomRotation)));
    ASSERT_EQ(16u * 16 * 4, first.size());
    // The first draw from (0, 1, 0x6C078966, 0x714ACB3F) is 0x714AC516: an angle of about 3.6703.
    EXPECT_EQ(std::vector<uint8_t>({ 17, 192, 63, 17 }), std::vector<uint8_t>(first.begin(), first.begin() + 4));
    EXPECT_NE(std::vector<uint8_t>(first.begin(), first.begin() + 4), std::vector<uint8_t>(first.end() - 4, first.end()));

    builtintex::ForgetBuiltinTexturesForTests();
    builtintex::GenerateBuiltinTextures();
    EXPECT_EQ(first, Level0(static_cast<const Texture2D&>(*Bound(kRandomRotation))));
}

TEST_F(GeneratedTexturesTest, TheDitherMasks_StackSixteenSlices_WithPointFiltering)
{
    builtintex::GenerateBuiltinTextures();
    const Texture2D& mask2D = static_cast<const Texture2D&>(*Bound(kDitherMaskLOD2D));
    EXPECT_EQ(4, mask2D.GetDataWidth());
    EXPECT_EQ(64, mask2D.GetDataHeight());
    EXPECT_EQ(kTexFilterNearest, mask2D.GetFilterMode());
    EXPECT_EQ(0, mask2D.GetAnisoLevel());
    const std::vector<uint8_t> bytes = Level0(mask2D);
    auto setInSlice = [&](int slice) { return std::count(bytes.begin() + slice * 16, bytes.begin() + slice * 16 + 16, 0xFF); };
    auto clearInSlice = [&](int slice) { return std::count(bytes.begin() + slice * 16, bytes.begin() + slice * 16 + 16, 0x00); };
    EXPECT_EQ(16, clearInSlice(0));
    EXPECT_EQ(16, setInSlice(15));
    EXPECT_EQ(7, setInSlice(7));
    EXPECT_EQ(9, setInSlice(8));
    EXPECT_EQ(9, clearInSlice(7));
    for (int slice = 1; slice < 16; ++slice)
        EXPECT_GE(setInSlice(slice), setInSlice(slice - 1)) << "each slice covers the one before";

    const Texture3D& mask3D = static_cast<const Texture3D&>(*Bound(kDitherMaskLOD));
    EXPECT_EQ(16, mask3D.GetDepth());
    EXPECT_EQ(kTexFilterNearest, mask3D.GetFilterMode());
    EXPECT_EQ(bytes, std::vector<uint8_t>(mask3D.GetImageDataPointer(), mask3D.GetImageDataPointer() + 256));
    EXPECT_TRUE(mask3D.IsUploaded());
}

TEST_F(GeneratedTexturesTest, WithoutVolumeTextures_NoVolumeIsMade_AndTheDefaultTableFollows)
{
    for (bool volumes : { true, false })
    {
        builtintex::ForgetBuiltinTexturesForTests();
        GetGraphicsCaps().has3DTextures = volumes;
        builtintex::GenerateBuiltinTextures();
        EXPECT_EQ(volumes, m_Device.GetBuiltinParamValues().GetTexEnvParam(kDitherMaskLOD).textureID != 0) << volumes;
        EXPECT_EQ(volumes, builtintex::GetDefaultTexture(kTexDim3D) != 0) << volumes;
        EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture3D) == 0 && volumes) << volumes;
        const TextureID default2D = builtintex::GetDefaultTexture(kTexDim2D);
        ASSERT_NE(0, default2D);
        EXPECT_EQ(default2D, builtintex::GetDefaultTexture(kTexDimAny));
        EXPECT_EQ(0, builtintex::GetDefaultTexEnv(kTexDimAny).textureID) << "set before entry 5 was copied";
        EXPECT_EQ("ZuvevDefault2D", std::string(Texture::FindTextureByID(default2D)->GetName()));
        const Texture* defaultCube = Texture::FindTextureByID(builtintex::GetDefaultTexture(kTexDimCube));
        ASSERT_NE(nullptr, defaultCube);
        EXPECT_EQ(kTexDimCube, defaultCube->GetDimension());
        EXPECT_EQ(0x80, static_cast<const Cubemap*>(defaultCube)->GetTextureData()->GetImagePointer(5, 0)[0]);
        EXPECT_EQ(0, builtintex::GetDefaultTexture(kTexDimNone));
        m_Device.ClearRecord();
    }
}

TEST_F(GeneratedTexturesTest, TheAttenuationAndSpecularLookup_AreSixteenBitWhereTheDeviceHasR16)
{
    builtintex::SetLightAttenuationCurve([](float d) { return 1.0F - d; });
    for (bool r16 : { true, false })
    {
        builtintex::ForgetBuiltinTexturesForTests();
        GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] = r16;
        builtintex::GenerateBuiltinTextures();
        const Texture2D& attenuation = *builtintex::GetAttenuationTexture();
        const Texture2D& lookup = static_cast<const Texture2D&>(*Bound(kNHxRoughness));
        EXPECT_EQ(r16 ? kTexFormatR16 : kTexFormatAlpha8, attenuation.GetDataFormat());
        EXPECT_EQ(r16 ? kTexFormatR16 : kTexFormatAlpha8, lookup.GetDataFormat());
        EXPECT_EQ(1024, attenuation.GetDataWidth());
        EXPECT_EQ(kTexWrapClamp, attenuation.GetWrapMode());
        const std::vector<uint8_t> texels = Level0(attenuation);
        auto at = [&](int x) { return r16 ? (int)(texels[x * 2] | texels[x * 2 + 1] << 8) : (int)texels[x]; };
        EXPECT_EQ(r16 ? 65535 : 255, at(0)) << r16;
        EXPECT_EQ(r16 ? 32768 : 128, at(512)) << r16;
        EXPECT_EQ(r16 ? 64 : 0, at(1023)) << r16;

        // The lookup's first column is black (nh 0); its last column at the
        // top row, the smoothest surface, is bright.
        const std::vector<uint8_t> lookupTexels = Level0(lookup);
        auto lookupAt = [&](int x, int y) { return r16 ? (int)(lookupTexels[(y * 256 + x) * 2] | lookupTexels[(y * 256 + x) * 2 + 1] << 8) : (int)lookupTexels[y * 256 + x]; };
        EXPECT_EQ(0, lookupAt(0, 32)) << r16;
        EXPECT_GT(lookupAt(255, 63), lookupAt(128, 63)) << r16;
        EXPECT_EQ(0, lookupAt(255, 0)) << "the last column fades out near s = 0";
    }
}
