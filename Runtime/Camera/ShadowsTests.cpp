#include "Runtime/Camera/Shadows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTextureTestFixture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    const char* const kShadowKeywords[] = { "SHADOWS_OFF",   "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                            "SHADOWS_SOFT",  "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE" };

    // The enabled shadow keywords, by name, space-separated in the order above.
    std::string ShadowKeywordsOf(const ShaderPassContext& context)
    {
        std::string names;
        for (const char* name : kShadowKeywords)
        {
            if (context.m_Keywords.IsEnabled(keywords::Create(name)))
                names += names.empty() ? name : std::string(" ") + name;
        }
        return names;
    }

    void EnableAll(ShaderPassContext& context, const char* except = nullptr)
    {
        for (const char* name : kShadowKeywords)
        {
            if (except == nullptr || std::strcmp(name, except) != 0)
                context.m_Keywords.Enable(keywords::Create(name));
        }
    }

    // A quality level (stable fit, 50 m of shadows) and the device's
    // capabilities, restored afterwards.
    class ShadowKeywords : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            m_SavedCaps = GetGraphicsCaps();
            m_Quality = CreateObjectFromCode<QualitySettings>();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            SetLevel(1, 50.0F, 1);
        }
        void TearDown() override
        {
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
            GetGraphicsCaps() = m_SavedCaps;
            SceneTest::SceneFixture::TearDown();
        }
        void SetLevel(int shadows, float distance, int projection)
        {
            std::vector<QualitySettings::QualitySetting> levels = m_Quality->GetQualitySettings();
            for (QualitySettings::QualitySetting& level : levels)
            {
                level.shadows = shadows;
                level.shadowDistance = distance;
                level.shadowProjection = projection;
            }
            m_Quality->SetQualitySettings(levels, m_Quality->GetCurrentIndex());
        }
        static void EnableShadowCaps()
        {
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasShadows = true;
            caps.npotRenderTextures = kNPOTFull;
            caps.disableSoftShadows = false;
        }
        GraphicsCaps m_SavedCaps;
        QualitySettings* m_Quality = nullptr;
    };
}

// Each case starts from every shadow keyword on but the single-cascade one
// (or from all on), so stale keywords must be cleared and that one left alone.
TEST_F(ShadowKeywords, SetShadowsKeywords_SwitchesTheContextsKeywordsForTheLight)
{
    const struct Case
    {
        LightType type;
        ShadowType shadows;
        bool screenSpace;
        bool soft;
        bool nativeShadowMap;
        bool singleCascadeOn;
        const char* expected;
    } kCases[] = {
        { kLightDirectional, kShadowSoft, true, true, false, false, "SHADOWS_SCREEN SHADOWS_SOFT SHADOWS_SPLIT_SPHERES" },
        { kLightDirectional, kShadowSoft, true, false, true, true, "SHADOWS_SCREEN SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE SHADOWS_SINGLE_CASCADE" },
        { kLightDirectional, kShadowHard, false, true, false, false, "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES" },
        { kLightDirectional, kShadowNone, false, true, false, false, "SHADOWS_DEPTH" },
        { kLightSpot, kShadowSoft, false, true, true, false, "SHADOWS_DEPTH SHADOWS_SOFT SHADOWS_NATIVE" },
        { kLightSpot, kShadowHard, false, true, false, true, "SHADOWS_DEPTH SHADOWS_SINGLE_CASCADE" },
        { kLightPoint, kShadowSoft, false, true, true, false, "SHADOWS_CUBE SHADOWS_SOFT" },
        { kLightPoint, kShadowHard, true, false, false, false, "SHADOWS_SCREEN" },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        GetGraphicsCaps().hasNativeShadowMap = c.nativeShadowMap;
        ShaderPassContext context;
        EnableAll(context, c.singleCascadeOn ? nullptr : "SHADOWS_SINGLE_CASCADE");
        const int other = keywords::Create("LIGHTMAP_ON");
        context.m_Keywords.Enable(other);
        SetShadowsKeywords(context, c.type, c.shadows, c.screenSpace, c.soft);
        EXPECT_EQ(c.expected, ShadowKeywordsOf(context));
        EXPECT_TRUE(context.m_Keywords.IsEnabled(other));
    }
}

TEST_F(ShadowKeywords, SetNoShadowsKeywords_LeavesOnlyShadowsOff_AndTheOtherKeywords)
{
    ShaderPassContext context;
    EnableAll(context, "SHADOWS_OFF");
    const int other = keywords::Create("FOG_EXP2");
    context.m_Keywords.Enable(other);
    SetNoShadowsKeywords(context);
    EXPECT_EQ("SHADOWS_OFF", ShadowKeywordsOf(context));
    EXPECT_TRUE(context.m_Keywords.IsEnabled(other));
    EXPECT_EQ(2, context.m_Keywords.CountEnabled());
}

TEST_F(ShadowKeywords, ShadowsAndSoftShadows_FollowThePlatformAndTheQualityLevel)
{
    EnableShadowCaps();
    struct Case
    {
        int shadows;
        float distance;
        bool disableSoft;
        bool cubeTargets;
        bool use, useWithDistance, soft;
    };
    const Case cases[] = {
        { 2, 50.0F, false, true, true, true, true },   { 1, 50.0F, false, true, true, true, false },
        { 2, 50.0F, true, true, true, true, false },   { 2, 0.0F, false, true, true, false, false },
        { 0, 50.0F, false, true, false, false, false }, { 2, 50.0F, false, false, false, false, true },
    };
    for (const Case& c : cases)
    {
        SetLevel(c.shadows, c.distance, 1);
        GetGraphicsCaps().disableSoftShadows = c.disableSoft;
        GetGraphicsCaps().hasRenderToCubemap = c.cubeTargets;
        EXPECT_EQ(c.use, ShouldUseShadows(false)) << c.shadows << " " << c.distance;
        EXPECT_EQ(c.useWithDistance, ShouldUseShadows(true)) << c.shadows << " " << c.distance;
        EXPECT_EQ(c.soft, GetSoftShadowsEnabled()) << c.shadows << " " << c.distance << " " << c.disableSoft;
        ShaderPassContext context;
        SetShadowsKeywords(context, kLightSpot, kShadowSoft, false, GetSoftShadowsEnabled());
        EXPECT_EQ(c.soft, context.m_Keywords.IsEnabled(keywords::Create("SHADOWS_SOFT")));
    }
    // Close fit: no split spheres.
    SetLevel(2, 50.0F, 0);
    ShaderPassContext context;
    SetShadowsKeywords(context, kLightDirectional, kShadowHard, false, false);
    EXPECT_EQ("SHADOWS_DEPTH", ShadowKeywordsOf(context).substr(0, 13));
    EXPECT_FALSE(context.m_Keywords.IsEnabled(keywords::Create("SHADOWS_SPLIT_SPHERES")));
}

namespace
{
    class ShadowsOnDeviceTest : public RenderTextureOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            RenderTextureOnRecordingDeviceTest::SetUp();
            InitRenderBufferManager();
        }
        void TearDown() override
        {
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            RenderTextureOnRecordingDeviceTest::TearDown();
        }
        RenderTexture* Borrow()
        {
            return GetRenderBufferManager().GetTempBuffer(64, 64, kDepthFormat16, kRTFormatDepth, 0, kRTReadWriteLinear, 1);
        }
        size_t Taken() { return GetRenderBufferManager().GetTakenCount(); }
    };

    // Matrix i scales world x by (i + 1) in its first row.
    Matrix4x4f Scaled(float s)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(s, 1.0F, 1.0F));
        return m;
    }
}

TEST_F(ShadowsOnDeviceTest, CascadeParameters_UploadTheSplitsAndScalesAndSwitchTheSingleCascadeKeyword)
{
    const Matrix4x4f matrices[4] = { Scaled(2.0F), Scaled(1.0F), Scaled(0.5F), Scaled(0.25F) };
    const float splits[5] = { 0.3F, 3.6F, 10.2F, 23.4F, 50.0F };
    const Vector4f spheres[4] = { Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12), Vector4f(13, 14, 15, 16) };
    ShaderPassContext context;
    const int single = keywords::Create("SHADOWS_SINGLE_CASCADE");
    context.m_Keywords.Enable(single);
    SetCascadedShadowShaderParams(matrices, 2, splits, spheres, Vector2f(1024, 512), context);
    EXPECT_FALSE(context.m_Keywords.IsEnabled(single));
    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    const Vector4f scales = values.GetVectorParam(kShaderVecShadowCascadeScales);
    const float s0 = 2.0F + 1e-6F;
    EXPECT_FLOAT_EQ(1.0F, scales.x);
    EXPECT_FLOAT_EQ(s0 / (1.0F + 1e-6F), scales.y);
    EXPECT_FLOAT_EQ(s0 / (0.5F + 1e-6F), scales.z);
    EXPECT_FLOAT_EQ(s0 / (0.25F + 1e-6F), scales.w);
    const Vector4f nearSplits = values.GetVectorParam(kShaderVecLightSplitsNear);
    const Vector4f farSplits = values.GetVectorParam(kShaderVecLightSplitsFar);
    EXPECT_EQ(0.3F, nearSplits.x);
    EXPECT_EQ(23.4F, nearSplits.w);
    EXPECT_EQ(3.6F, farSplits.x);
    EXPECT_EQ(50.0F, farSplits.w);
    EXPECT_EQ(12.0F, values.GetVectorParam(kShaderVecShadowSplitSpheres0 + 2).w);
    const Vector4f radii = values.GetVectorParam(kShaderVecShadowSplitSqRadii);
    EXPECT_EQ(4.0F, radii.x);
    EXPECT_EQ(16.0F, radii.w);
    EXPECT_EQ(0.5F, values.GetMatrixParam(kShaderMatWorldToShadow + 2).m_Data[0]);

    SetCascadedShadowShaderParams(matrices, 1, splits, spheres, Vector2f(1024, 1024), context);
    EXPECT_TRUE(context.m_Keywords.IsEnabled(single));
}

TEST_F(ShadowsOnDeviceTest, Cache_KeepsTheFirstEntry_AndClearingOrDestroyingGivesTheMapsBack)
{
    ShadowMapCache* cache = CreateShadowMapCache();
    EXPECT_EQ(nullptr, FindShadowMapInCache(cache, 7));
    ShadowCachingData first;
    first.shadowMap = Borrow();
    first.cascadeCount = 1;
    StoreShadowMapInCache(cache, first, 7);
    ShadowCachingData second = first;
    second.cascadeCount = 4;
    StoreShadowMapInCache(cache, second, 7);
    ASSERT_NE(nullptr, FindShadowMapInCache(cache, 7));
    EXPECT_EQ(1, FindShadowMapInCache(cache, 7)->cascadeCount);
    EXPECT_EQ(1u, Taken());
    ClearShadowMapCache(cache);
    EXPECT_EQ(0u, Taken());
    EXPECT_EQ(nullptr, FindShadowMapInCache(cache, 7));

    // A camera destroyed mid-frame: its maps go back too.
    ShadowCachingData held;
    held.shadowMap = Borrow();
    StoreShadowMapInCache(cache, held, 3);
    EXPECT_EQ(1u, Taken());
    DestroyShadowMapCache(cache);
    EXPECT_EQ(0u, Taken());
    DestroyShadowMapCache(nullptr);
}

TEST_F(ShadowsOnDeviceTest, CollectPassWithoutItsShader_AnswersNullAndGivesTheMapBack)
{
    Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
    const Camera& camera = *gameObject.QueryComponent<Camera>();
    SharedLightData light;
    light.m_Type = kLightDirectional;
    RenderTexture* map = Borrow();
    ASSERT_EQ(1u, Taken());
    ShaderPassContext context;
    EXPECT_EQ(nullptr, ComputeScreenSpaceShadowMap(camera, light, map, kShadowHard, context));
    EXPECT_EQ(0u, Taken());
    DestroyObjectHighLevel(&gameObject);
}
