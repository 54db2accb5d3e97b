#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Graphics/Texture2DStandIn.h"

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
