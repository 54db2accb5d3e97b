#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderProps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    int s_ColorSpace = kGammaColorSpace;
    int QueryColorSpace() { return s_ColorSpace; }

    // A scene with the recording device current and real, and the device
    // capabilities, limits and colour space restored afterwards.
    class TextureSettingsTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            TextureSettings::GetAnisoLimits(m_SavedMin, m_SavedMax);
            m_SavedCaps = GetGraphicsCaps();
            m_SavedDevice = GetUncheckedGfxDevice();
            m_SavedRealDevice = GetUncheckedRealGfxDevice();
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
            GetGraphicsCaps().maxTextureSize = 4096;
            GetGraphicsCaps().npotTextures = kNPOTFull;
            SetActiveColorSpaceQuery(&QueryColorSpace);
            s_ColorSpace = kLinearColorSpace;
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            device.ReleaseKeptTextureData();
            SetActiveColorSpaceQuery(nullptr);
            SetGfxDevice(m_SavedDevice);
            SetRealGfxDevice(m_SavedRealDevice);
            GetGraphicsCaps() = m_SavedCaps;
            TextureSettings::SetAnisoLimits(m_SavedMin, m_SavedMax);
            Texture::SetAnisoLimit(Texture::kAnisotropicEnable);
            Texture::SetMasterTextureLimit(0, false);
            SceneTest::SceneFixture::TearDown();
        }
        template<class T>
        T& Make()
        {
            T* object = CreateObjectFromCode<T>();
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        Texture2D& MakeTexture(int width, int height, TextureFormat format = kTexFormatRGBA32, int flags = 0)
        {
            Texture2D& texture = Make<Texture2D>();
            EXPECT_TRUE(texture.InitTexture(width, height, format, flags, 1, -1, 0));
            return texture;
        }
        // The anisotropic level of the last settings applied to the texture ID.
        int AppliedAniso(TextureID id) const
        {
            int aniso = -1;
            for (const RecordingGfxDevice::Call& call : device.GetCalls(RecordingGfxDevice::kSetTextureParams))
                if ((TextureID)call.args[0] == id)
                    aniso = (int)call.args[4];
            return aniso;
        }
        std::vector<RecordingGfxDevice::Call> Uploads() const { return device.GetCalls(RecordingGfxDevice::kUploadTexture2D); }

        RecordingGfxDevice device;

    private:
        int m_SavedMin = 0;
        int m_SavedMax = 0;
        GraphicsCaps m_SavedCaps;
        GfxDevice* m_SavedDevice = nullptr;
        GfxDevice* m_SavedRealDevice = nullptr;
        std::vector<int> m_Made;
    };

    // UploadTexture2D's arguments.
    enum { kUpTexture = 0, kUpData = 2, kUpSize = 3, kUpWidth = 4, kUpHeight = 5, kUpFormat = 6, kUpMips = 7, kUpFlags = 8, kUpColorSpace = 10 };
}

TEST_F(TextureSettingsTest, EffectiveAnisotropy_FollowsFilterLimitsAndMode)
{
    Texture2D& texture = MakeTexture(4, 4);
    struct Case
    {
        int filter, aniso, min, max, applied;
    };
    for (const Case& c : {Case{kTexFilterNearest, 8, 1, 16, 1}, Case{kTexFilterBilinear, 4, 9, 16, 9}, Case{kTexFilterBilinear, 32, 9, 16, 16},
                          Case{kTexFilterTrilinear, 0, 9, 16, 1}, Case{kTexFilterBilinear, 4, 1, 16, 4}})
    {
        TextureSettings::SetAnisoLimits(c.min, c.max);
        texture.GetSettings().m_FilterMode = c.filter;
        texture.GetSettings().m_Aniso = c.aniso;
        texture.ApplySettings();
        EXPECT_EQ(c.applied, AppliedAniso(texture.GetTextureID())) << c.filter << " " << c.aniso << " in " << c.min << ".." << c.max;
    }
    EXPECT_EQ(4, texture.GetSettings().m_Aniso) << "only what is applied is clamped";

    // A mode change reapplies every loaded texture.
    Texture2D& other = MakeTexture(4, 4);
    other.GetSettings().m_Aniso = 8;
    device.ClearRecord();
    Texture::SetAnisoLimit(Texture::kAnisotropicDisable);
    EXPECT_EQ(1, AppliedAniso(texture.GetTextureID()));
    EXPECT_EQ(1, AppliedAniso(other.GetTextureID()));
    device.ClearRecord();
    Texture::SetAnisoLimit(Texture::kAnisotropicForceEnable);
    EXPECT_EQ(9, AppliedAniso(texture.GetTextureID()));
    EXPECT_EQ(9, AppliedAniso(other.GetTextureID()));
    device.ClearRecord();
    Texture::SetAnisoLimit(Texture::kAnisotropicForceEnable);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetTextureParams)) << "the same mode changes nothing";
}

TEST_F(TextureSettingsTest, SettersApplyOnlyChanges_AndTheConsistencyCheckClampsFilterAndWrap)
{
    Texture2D& texture = MakeTexture(4, 4);
    device.ClearRecord();
    texture.SetFilterMode(kTexFilterTrilinear);
    texture.SetFilterMode(kTexFilterTrilinear);
    texture.SetWrapMode(kTexWrapRepeat);
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kSetTextureParams));

    TextureSettings settings;
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -3;
    settings.m_Aniso = -5;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_FilterMode);
    EXPECT_EQ(0, settings.m_WrapMode);
    EXPECT_EQ(-5, settings.m_Aniso) << "not checked";

    LogCapture log;
    TextureSettings::SetAnisoLimits(0, 20);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    int minAniso = -1, maxAniso = -1;
    TextureSettings::GetAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(0, minAniso);
    EXPECT_EQ(20, maxAniso);
}

namespace
{
    int s_ProceduralReloads = 0;
    void CountProceduralReload(bool, bool) { ++s_ProceduralReloads; }

    // A procedural texture: the reloads skip its class.
    class ProceduralTestTexture : public Texture2D
    {
    public:
        using Texture2D::Texture2D;
        int GetClassIDVirtualInternal() const override { return kProceduralTextureClassID; }
    };
}

TEST_F(TextureSettingsTest, MasterTextureLimit_ReloadsEveryTextureButProceduralOnes_ThenMaterialsAndSprites)
{
    Texture2D& first = MakeTexture(32, 32, kTexFormatRGBA32, kTextureCreateMipMap);
    Texture2D& second = MakeTexture(16, 16, kTexFormatRGBA32, kTextureCreateMipMap);
    // Class 186 as a texture class, with pixels and uploaded, so that only
    // its class ID skips it.
    if (Object::ClassIDToRTTI(kProceduralTextureClassID) == nullptr)
    {
        Object::RegisterClass(kProceduralTextureClassID, Texture2D::GetClassIDStatic(), "ProceduralTestTexture", (int)sizeof(ProceduralTestTexture),
                              nullptr, false, false);
        Object::InitializeAllClasses();  // the derivation table with it
    }
    ProceduralTestTexture& procedural = Make<ProceduralTestTexture>();
    ASSERT_TRUE(procedural.InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, 0));
    procedural.UpdateImageDataDontTouchMipmap();
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(Texture::GetClassIDStatic(), textures, false);
    ASSERT_NE(textures.end(), std::find(textures.begin(), textures.end(), &procedural)) << "the reloads find it among the textures";
    first.UpdateImageDataDontTouchMipmap();
    second.UpdateImageDataDontTouchMipmap();
    Texture::s_ReloadProceduralMaterials = &CountProceduralReload;
    s_ProceduralReloads = 0;
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&first, Rectf(0, 0, 32, 32), Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_FALSE(sprite.GetRenderDataForPlayMode().uvDirty);

    device.ClearRecord();
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D)) << "the current limit reloads nothing";
    EXPECT_EQ(0, s_ProceduralReloads);

    Texture::SetMasterTextureLimit(2, true);
    Texture::s_ReloadProceduralMaterials = nullptr;
    EXPECT_EQ(1, s_ProceduralReloads);
    EXPECT_TRUE(sprite.GetRenderDataForPlayMode().uvDirty) << "the sprites' UVs are stale";
    EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    const std::vector<RecordingGfxDevice::Call> uploads = Uploads();
    ASSERT_EQ(2u, uploads.size());
    // Instance-ID order; 32 x 32 from level 2, 16 x 16 only from level 1 (never below 8).
    const bool firstFirst = first.GetInstanceID() < second.GetInstanceID();
    const RecordingGfxDevice::Call& ofFirst = uploads[firstFirst ? 0 : 1];
    const RecordingGfxDevice::Call& ofSecond = uploads[firstFirst ? 1 : 0];
    EXPECT_EQ(first.GetTextureID(), (TextureID)ofFirst.args[kUpTexture]);
    EXPECT_EQ(8, ofFirst.args[kUpWidth]);
    EXPECT_EQ(4, ofFirst.args[kUpMips]);
    EXPECT_EQ(second.GetTextureID(), (TextureID)ofSecond.args[kUpTexture]);
    EXPECT_EQ(8, ofSecond.args[kUpWidth]);
    EXPECT_EQ(4, ofSecond.args[kUpMips]);

    device.ClearRecord();
    Texture::ReloadAll(true, true, false);
    ASSERT_EQ(2, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    EXPECT_EQ((firstFirst ? first : second).GetTextureID(), (TextureID)Uploads()[0].args[kUpTexture]);
}

TEST_F(TextureSettingsTest, GammaRenderingAppliesColourSpaceZero_AndTheIDMapKeepsAKeysFirstEntry)
{
    Texture2D& texture = MakeTexture(4, 4);
    texture.SetStoredColorSpace(kTexColorSpaceSRGB);
    s_ColorSpace = kGammaColorSpace;
    device.ClearRecord();
    texture.UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(0, Uploads()[0].args[kUpColorSpace]);
    for (const RecordingGfxDevice::Call& call : device.GetCalls(RecordingGfxDevice::kSetTextureParams))
        EXPECT_EQ(0, call.args[7]) << "colour space";
    s_ColorSpace = kLinearColorSpace;
    device.ClearRecord();
    texture.UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(1, Uploads()[0].args[kUpColorSpace]);

    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    Texture2D& other = MakeTexture(4, 4);
    Texture::InsertIntoTextureIDMap(texture.GetTextureID(), &other);
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
}

TEST_F(TextureSettingsTest, Upload_ScalesOrPadsToTheDeviceEdges)
{
    struct Case
    {
        const char* name;
        int npot, width, height;
        TextureFormat format;
        int usageMode, flags;
        int uploads;            // device textures made
        int glWidth, glHeight;  // the main upload's edges
        TextureFormat mainFormat;
    };
    const Case cases[] = {
        {"100x60 RGBA32 without NPOT", kNPOTNone, 100, 60, kTexFormatRGBA32, 0, 0, 2, 128, 64, kTexFormatRGBA32},
        {"the same, always padded", kNPOTNone, 100, 60, kTexFormatRGBA32, 6, 0, 1, 128, 64, kTexFormatRGBA32},
        {"20x20 ETC2 with full NPOT", kNPOTFull, 20, 20, kTexFormatETC2_RGBA8, 0, 0, 1, 20, 20, kTexFormatETC2_RGBA8},
        {"22x22 ETC2 with full NPOT", kNPOTFull, 22, 22, kTexFormatETC2_RGBA8, 0, 0, 2, 24, 24, kTexFormatRGBA32},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().npotTextures = c.npot;
        Texture2D& texture = Make<Texture2D>();
        texture.SetUsageMode(c.usageMode);
        ASSERT_TRUE(texture.InitTexture(c.width, c.height, c.format, c.flags, 1, -1, 0)) << c.name;
        device.ClearRecord();
        texture.UpdateImageDataDontTouchMipmap();
        const std::vector<RecordingGfxDevice::Call> uploads = Uploads();
        ASSERT_EQ((size_t)c.uploads, uploads.size()) << c.name;
        EXPECT_EQ(texture.GetTextureID(), (TextureID)uploads[0].args[kUpTexture]) << c.name;
        EXPECT_EQ(c.glWidth, uploads[0].args[kUpWidth]) << c.name;
        EXPECT_EQ(c.glHeight, uploads[0].args[kUpHeight]) << c.name;
        EXPECT_EQ(c.mainFormat, uploads[0].args[kUpFormat]) << c.name;
        if (c.uploads == 2)
        {
            // The unscaled texture keeps the format, padded to the device edges.
            EXPECT_EQ(texture.GetUnscaledTextureID(), (TextureID)uploads[1].args[kUpTexture]) << c.name;
            EXPECT_EQ(c.format, uploads[1].args[kUpFormat]) << c.name;
            EXPECT_EQ(c.glWidth, uploads[1].args[kUpWidth]) << c.name;
            EXPECT_EQ(0, (int)uploads[1].args[kUpFlags] & kUploadTextureReadable) << c.name;
        }
    }
}

TEST_F(TextureSettingsTest, Upload_PaddingRepeatsTheEdgeAndScalingCoversTheDeviceSize)
{
    GetGraphicsCaps().npotTextures = kNPOTNone;
    Texture2D& texture = MakeTexture(3, 2);
    ImageReference pixels;
    ASSERT_TRUE(texture.GetWriteImageReference(&pixels, 0, 0));
    pixels.ClearImage(ColorRGBA32(10, 20, 30, 255));
    pixels.GetRowPtr(1)[2 * 4] = 200;  // top-right pixel's red
    texture.UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(2u, device.GetKeptTextureData().size());
    const SharedTextureData& scaled = *device.GetKeptTextureData()[0];
    const SharedTextureData& padded = *device.GetKeptTextureData()[1];
    ASSERT_EQ(4, padded.GetWidth());
    ASSERT_EQ(2, padded.GetHeight());
    const uint8_t* top = padded.GetData() + 4 * 4;
    EXPECT_EQ(200, top[2 * 4]) << "the source pixel";
    EXPECT_EQ(200, top[3 * 4]) << "the padding repeats the edge";
    EXPECT_EQ(10, padded.GetData()[3 * 4]);
    EXPECT_EQ(4, scaled.GetWidth());
    EXPECT_EQ(10, scaled.GetData()[0]);
    EXPECT_NE(200, scaled.GetData()[4 * 4 + 2 * 4]) << "scaling blends the source pixel";

    // Usage mode 6: the one upload is the padded block, never a scaled one.
    device.ReleaseKeptTextureData();
    device.ClearRecord();
    texture.SetUsageMode(6);
    texture.UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(1u, Uploads().size());
    ASSERT_EQ(1u, device.GetKeptTextureData().size());
    const SharedTextureData& only = *device.GetKeptTextureData()[0];
    ASSERT_EQ(4, only.GetWidth());
    EXPECT_EQ(200, only.GetData()[4 * 4 + 2 * 4]);
    EXPECT_EQ(200, only.GetData()[4 * 4 + 3 * 4]);
}

TEST_F(TextureSettingsTest, Upload_MasterLimitAndDeviceMaximum_SkipLevelsOrGiveThePlaceholder)
{
    GetGraphicsCaps().maxTextureSize = 2048;
    Texture::SetMasterTextureLimit(0, false);
    Texture2D& mipmapped = MakeTexture(4096, 4096, kTexFormatAlpha8, kTextureCreateMipMap);
    mipmapped.UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(1u, Uploads().size());
    EXPECT_EQ(2048, Uploads()[0].args[kUpWidth]);
    EXPECT_EQ(12, Uploads()[0].args[kUpMips]);

    device.ClearRecord();
    Texture2D& plain = MakeTexture(4096, 4096, kTexFormatAlpha8);
    plain.UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(1u, Uploads().size());
    EXPECT_EQ(1, Uploads()[0].args[kUpWidth]);
    EXPECT_EQ(kTexFormatARGB32, Uploads()[0].args[kUpFormat]);
    EXPECT_EQ(4, Uploads()[0].args[kUpSize]);
    const uint8_t* placeholder = reinterpret_cast<const uint8_t*>((uintptr_t)Uploads()[0].args[kUpData]);
    EXPECT_EQ(0xFF, placeholder[0]);
    EXPECT_EQ(0x80, placeholder[1]);
    EXPECT_EQ(0x80, placeholder[2]);
    EXPECT_EQ(0xFF, placeholder[3]);
}

TEST_F(TextureSettingsTest, InitTexture_RefusesBadSizesAndFormats)
{
    Texture2D& texture = Make<Texture2D>();
    LogCapture log;
    EXPECT_FALSE(texture.InitTexture(16385, 4, kTexFormatRGBA32, 0, 1, -1, 0));
    EXPECT_TRUE(log.Contains("Texture has out of range width / height"));
    EXPECT_FALSE(texture.InitTexture(-1, 4, kTexFormatRGBA32, 0, 1, -1, 0));
    EXPECT_FALSE(texture.InitTexture(4, 4, 23, 0, 1, -1, 0));
    EXPECT_TRUE(log.Contains("TextureFormat is invalid!"));
    log.Clear();
    EXPECT_FALSE(texture.InitTexture(16384, 16384, kTexFormatRGBAFloat, 0, 1, -1, 0)) << "4 GiB does not fit 32 bits";
    EXPECT_FALSE(texture.InitTexture(16384, 16384, kTexFormatRGBA32, 0, 8, -1, 0));
    EXPECT_EQ("", log.Text());
    EXPECT_FALSE(texture.HasImageData());
}

TEST_F(TextureSettingsTest, UploadFlags_AndANonReadableTextureDropsItsCopy)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32, kTextureCreateUploadFlag4);
    texture.UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(0x1 | 0x2 | 0x4 | 0x10, Uploads()[0].args[kUpFlags]);
    device.ClearRecord();
    texture.UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(0x1 | 0x4 | 0x10, Uploads()[0].args[kUpFlags]) << "the device texture exists";

    texture.SetIsReadable(false);
    texture.UploadTexture(true);
    EXPECT_FALSE(texture.HasImageData());
    LogCapture log;
    device.ClearRecord();
    texture.UploadTexture(false);
    EXPECT_TRUE(log.Contains("No texture data available to upload"));
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
}

TEST_F(TextureSettingsTest, AWriteWhileTheDeviceHoldsTheBlock_GivesTheTextureItsOwnCopy)
{
    Texture2D& texture = MakeTexture(4, 4);
    texture.SetPixel(0, 0, 0, ColorRGBAf(1, 0, 0, 1));
    texture.UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(1u, device.GetKeptTextureData().size()) << "the texture's own block, shared with the device";
    const SharedTextureData* held = device.GetKeptTextureData()[0];
    EXPECT_EQ(held, texture.GetTextureData());
    const std::vector<uint8_t> before(held->GetData(), held->GetData() + held->GetDataSize());

    texture.SetPixel(0, 0, 0, ColorRGBAf(0, 0, 1, 1));
    EXPECT_NE(held, texture.GetTextureData());
    EXPECT_EQ(before, std::vector<uint8_t>(held->GetData(), held->GetData() + held->GetDataSize()));
    EXPECT_EQ(255, texture.GetRawImageData()[2]);
}

TEST_F(TextureSettingsTest, TexturesAreTwoDimensional_AndOnlyA2DTextureMadeWithMipMapsHasThem)
{
    Texture2D& plain = MakeTexture(4, 4);
    Texture2D& mipmapped = MakeTexture(4, 4, kTexFormatRGBA32, kTextureCreateMipMap);
    RenderTexture& target = Make<RenderTexture>();
    for (Texture* texture : std::vector<Texture*>{&plain, &mipmapped, &target})
        EXPECT_EQ(kTexDim2D, texture->GetDimension());
    EXPECT_FALSE(static_cast<Texture&>(plain).HasMipMap());
    EXPECT_TRUE(static_cast<Texture&>(mipmapped).HasMipMap());
    EXPECT_FALSE(static_cast<Texture&>(target).HasMipMap());
}

namespace
{
    class TexturesOnSheets : public TextureSettingsTest
    {
    protected:
        void SetUp() override
        {
            TextureSettingsTest::SetUp();
            SetActiveColorSpaceQuery(&QueryColorSpace);
            s_ColorSpace = kGammaColorSpace;
        }
        void TearDown() override
        {
            SetActiveColorSpaceQuery(nullptr);
            TextureSettingsTest::TearDown();
        }
        static Vector4f Vector(const ShaderPropertySheet& sheet, const char* name)
        {
            return sheet.GetVectorAt(sheet.FindVectorOffset(DadedoRoz::FastPropertyName(name)));
        }
    };
}

TEST(TextureDecodeValues, FollowTheUsageModeAndTheStoredColourSpace)
{
    struct Case
    {
        int mode, colorSpace;
        Vector4f expected;
    };
    const Case cases[] = {
        {0, kTexColorSpaceLinear, Vector4f(1.0F, 0.01F, 0, 0)},   {0, kTexColorSpaceSRGB, Vector4f(1.0F, 0.01F, 0, 0)},
        {1, kTexColorSpaceLinear, Vector4f(2.0F, 0.01F, 0, 0)},   {7, kTexColorSpaceSRGB, Vector4f(4.5947938F, 0.01F, 0, 0)},
        {5, kTexColorSpaceLinear, Vector4f(5.0F, 1.0F, 0, 0)},    {2, kTexColorSpaceSRGB, Vector4f(34.493244F, 2.2F, 0, 0)},
        {4, kTexColorSpaceSRGB, Vector4f(2.0F, 0.01F, -1.0F, 0)}, {6, kTexColorSpaceSRGB, Vector4f(1.0F, 0.01F, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetTextureDecodeValues(c.mode, c.colorSpace)) << "mode " << c.mode << ", colour space " << c.colorSpace;
}

TEST_F(TexturesOnSheets, ATextureSetOnASheet_ReadsBackItsIDTexelSizeAndDecodeValues_ThroughTheInstalledService)
{
    ASSERT_NE(nullptr, GetShaderTextureService());
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0, 0));
    texture.SetUsageMode(2);
    texture.SetStoredColorSpace(kTexColorSpaceSRGB);
    EXPECT_NE(0, texture.GetTextureID());
    EXPECT_NE(texture.GetTextureID(), Make<Texture2D>().GetTextureID()) << "every texture its own ID";

    ShaderPropertySheet sheet;
    const DadedoRoz::FastPropertyName name("_MainTex");
    sheet.SetTexture(name, &texture);
    const DadedoRoz::TexEnv& env = sheet.GetTexEnvAt(sheet.FindTextureOffset(name));
    EXPECT_EQ(texture.GetTextureID(), env.textureID);
    EXPECT_EQ(kTexDim2D, env.boundDimension);
    EXPECT_EQ(Vector4f(1.0F / 64, 1.0F / 32, 64, 32), Vector(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(Vector4f(5.0F, 1.0F, 0, 0), Vector(sheet, "_MainTex_HDR")) << "gamma space reads the texture as linear";

    s_ColorSpace = kLinearColorSpace;
    sheet.SetTexture(name, &texture);
    EXPECT_EQ(Vector4f(34.493244F, 2.2F, 0, 0), Vector(sheet, "_MainTex_HDR"));

    sheet.SetTexture(name, nullptr);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Vector(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(Vector4f(1.0F, 0.01F, 0, 0), Vector(sheet, "_MainTex_HDR")) << "no texture decodes as a plain one";
}

TEST_F(TexturesOnSheets, AMissingTexture_GivesTheDefaultTextureOfItsDimension)
{
    GetGraphicsCaps().has3DTextures = true;
    builtintex::GenerateBuiltinTextures();
    const TextureID default2D = builtintex::GetDefaultTexture(kTexDim2D);
    const TextureID default3D = builtintex::GetDefaultTexture(kTexDim3D);
    const TextureID defaultCube = builtintex::GetDefaultTexture(kTexDimCube);
    EXPECT_NE(0, default2D);
    EXPECT_NE(0, default3D);
    EXPECT_NE(0, defaultCube);
    EXPECT_NE(default2D, defaultCube);
    EXPECT_EQ(default2D, builtintex::GetDefaultTexture(kTexDimAny));
    EXPECT_EQ(0, builtintex::GetDefaultTexture(kTexDimNone));
    EXPECT_EQ(0, builtintex::GetDefaultTexture(1));
    EXPECT_EQ(0, builtintex::GetDefaultTexture(6));

    ShaderPropertySheet sheet;
    DadedoRoz::shaderprops::Location where;
    const int missing = DadedoRoz::FastPropertyName("_NotSetAnywhere").index;
    for (int dimension : {kTexDim2D, kTexDim3D, kTexDimCube})
    {
        const DadedoRoz::TexEnv* env = DadedoRoz::shaderprops::GetTexEnv(&sheet, nullptr, missing, dimension, where);
        ASSERT_NE(nullptr, env);
        EXPECT_EQ(&builtintex::GetDefaultTexEnv(dimension), env);
        EXPECT_EQ(builtintex::GetDefaultTexture(dimension), env->textureID) << "dimension " << dimension;
        EXPECT_EQ(dimension, env->boundDimension);
    }
    EXPECT_EQ(0, DadedoRoz::shaderprops::GetTexEnv(&sheet, nullptr, missing, kTexDimAny, where)->textureID) << "the any environment was set before it had a texture";
    EXPECT_EQ(0, builtintex::GetDefaultTexEnv(-1).textureID);
    builtintex::ForgetBuiltinTexturesForTests();
}
