#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/CubemapAndBuiltinTextureStandIns.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderProps.h"

namespace
{
    class TextureSettingsTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            TextureSettings::GetAnisoLimits(m_SavedMin, m_SavedMax);
        }
        void TearDown() override
        {
            TextureSettings::SetAnisoLimits(m_SavedMin, m_SavedMax);
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SceneTest::SceneFixture::TearDown();
        }
        template<class T>
        T& Make()
        {
            T* object = CreateObjectFromCode<T>();
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }

    private:
        int m_SavedMin = 0;
        int m_SavedMax = 0;
        std::vector<int> m_Made;
    };
}

TEST_F(TextureSettingsTest, ApplySettings_HandsOverTheBiasAndTheAnisotropyClampedToTheLimitsInForceThen)
{
    int minAniso = 0, maxAniso = 0;
    TextureSettings::GetAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(1, minAniso);
    EXPECT_EQ(16, maxAniso);

    Texture2D& texture = Make<Texture2D>();
    texture.GetSettings().m_Aniso = 4;
    texture.SetMipMapBias(-0.5F);
    EXPECT_EQ(0, texture.GetApplySettingsCount());
    // Changed settings reach the device only when applied.
    EXPECT_EQ(0.0F, texture.GetAppliedSettings().mipBias);

    struct Case
    {
        int min, max, applied;
    };
    for (const Case& c : {Case{1, 16, 4}, Case{8, 16, 8}, Case{1, 2, 2}, Case{16, 16, 16}, Case{9, 3, 3}})
    {
        TextureSettings::SetAnisoLimits(c.min, c.max);
        texture.ApplySettings();
        EXPECT_EQ(c.applied, texture.GetAppliedSettings().aniso) << c.min << ".." << c.max;
        EXPECT_EQ(-0.5F, texture.GetAppliedSettings().mipBias);
    }
    EXPECT_EQ(5, texture.GetApplySettingsCount());
    // The texture's own level is kept; only what is applied is clamped.
    EXPECT_EQ(4, texture.GetSettings().m_Aniso);
}

TEST_F(TextureSettingsTest, TexturesAreTwoDimensional_AndOnlyA2DTextureMadeWithMipMapsHasThem)
{
    Texture2D& plain = Make<Texture2D>();
    ASSERT_TRUE(plain.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, 0));
    Texture2D& mipmapped = Make<Texture2D>();
    ASSERT_TRUE(mipmapped.InitTexture(4, 4, kTexFormatRGBA32, 1, 1, -1, 0));
    RenderTexture& target = Make<RenderTexture>();
    for (Texture* texture : std::vector<Texture*>{&plain, &mipmapped, &target})
        EXPECT_EQ(kTexDim2D, texture->GetDimension());
    EXPECT_FALSE(static_cast<Texture&>(plain).HasMipMap());
    EXPECT_TRUE(static_cast<Texture&>(mipmapped).HasMipMap());
    EXPECT_FALSE(static_cast<Texture&>(target).HasMipMap());
}

namespace
{
    int s_ColorSpace = kGammaColorSpace;
    int QueryColorSpace() { return s_ColorSpace; }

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
}
