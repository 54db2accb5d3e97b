#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReflectionProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    class RenderSettingsTest : public ::testing::Test
    {
    protected:
        RenderSettingsTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            m_Settings = MakeSettings();
            SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Settings);
        }
        void TearDown() override
        {
            SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            for (int keyword : { 20, 21, 22 })
                GetSharedPassContext().m_Keywords.Disable(keyword);
            SetActiveColorSpaceQuery(nullptr);
            // The default reflection sample, the light and halo textures the
            // settings bind and the built-in textures hold this device's
            // texture IDs.
            ReflectionProbes::CleanupClass();
            GetSharedPassContext().m_GlobalProperties.Clear(false);
            builtintex::ForgetBuiltinTexturesForTests();
            SetGfxDevice(nullptr);
        }

        RenderSettings* MakeSettings()
        {
            RenderSettings* settings = CreateObjectFromCode<RenderSettings>();
            m_Objects.push_back(settings->GetInstanceID());
            return settings;
        }
        Light& MakeDirectionalLight(float intensity)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Sun", true, 0, "Transform", "Light", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            Light& light = *gameObject.QueryComponent<Light>();
            light.SetType(kLightDirectional);
            light.SetIntensity(intensity);
            return light;
        }
        const Vector4f& Vector(int index) const { return m_Device.GetBuiltinParamValues().GetVectorParam(index); }
        static bool Keyword(int index) { return GetSharedPassContext().m_Keywords.IsEnabled(index); }

        RecordingGfxDevice m_Device;
        RenderSettings* m_Settings = nullptr;
        std::vector<int> m_Objects;
    };

    // Only the constant term of each channel may be non-zero.
    void ExpectUniform(const SphericalHarmonicsL2& probe, const ColorRGBAf& color, const char* what)
    {
        SphericalHarmonicsL2 expected;
        expected.SetZero();
        expected.AddAmbientLight(color);
        for (int i = 0; i < 27; ++i)
            EXPECT_NEAR(expected.sh[i], probe.sh[i], 1e-6) << what << " coefficient " << i;
        for (int channel = 0; channel < 3; ++channel)
            for (int k = 1; k < 9; ++k)
                EXPECT_NEAR(0.0F, probe.sh[channel * 9 + k], 1e-6) << what;
    }

    struct SettingsFields
    {
        RenderSettings& settings;
        static const char* GetTypeString() { return "RenderSettings"; }
        template<class TF>
        void Transfer(TF& transfer) { settings.Transfer(transfer); }
    };

    // The fields older files stored that their reading rules depend on.
    struct OldSettings
    {
        int version = 1;
        ColorRGBAf ambientLight = ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F);
        float intensity = 0.5F;
        int mode = 3;
        float reflectionIntensity = 1.0F;
        static const char* GetTypeString() { return "RenderSettings"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(intensity, "m_AmbientIntensity");
            transfer.Transfer(mode, "m_AmbientMode");
            transfer.Transfer(reflectionIntensity, "m_ReflectionIntensity");
            if (version <= 1)
                transfer.Transfer(ambientLight, "m_AmbientLight");
        }
    };
}

TEST_F(RenderSettingsTest, FogOff_WritesTheFarValues_NoKeyword_AndNoFogFactor)
{
    GetSharedPassContext().m_Keywords.Enable(21);
    DadedoRoz::g_GlobalFogMode = 2;
    m_Settings->m_FogMode = 2;
    m_Settings->ApplyFogParams();
    EXPECT_EQ(0, DadedoRoz::g_GlobalFogMode) << "fog off is mode 0 whatever the stored mode";
    EXPECT_EQ(Vector4f(10000.0F, 10000.0F, 10000.0F, 10000.0F), Vector(kShaderVecFogStart));
    EXPECT_EQ(Vector4f(20000.0F, 20000.0F, 20000.0F, 20000.0F), Vector(kShaderVecFogEnd));
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), Vector(kShaderVecFogDensity));
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), Vector(kShaderVecFogParams));
    for (int keyword : { 20, 21, 22 })
        EXPECT_FALSE(Keyword(keyword)) << keyword;
    EXPECT_EQ(0.0F, m_Settings->CalcFogFactor(50.0F));
}

TEST_F(RenderSettingsTest, FogModes_SetTheirKeywordAndParameters)
{
    m_Settings->m_FogDensity = 0.5F;
    m_Settings->m_LinearFogStart = 10.0F;
    m_Settings->m_LinearFogEnd = 30.0F;
    for (int mode : { 1, 2, 3 })
    {
        m_Settings->m_FogMode = mode;
        m_Settings->SetUseFogNoDirty(true);
        EXPECT_EQ(mode, DadedoRoz::g_GlobalFogMode);
        for (int keyword : { 20, 21, 22 })
            EXPECT_EQ(keyword == 19 + mode, Keyword(keyword)) << "mode " << mode << " keyword " << keyword;
        const Vector4f params = Vector(kShaderVecFogParams);
        EXPECT_FLOAT_EQ(0.5F * 1.2011224F, params.x);
        EXPECT_FLOAT_EQ(0.5F * 1.442695F, params.y);
        EXPECT_FLOAT_EQ(mode == 1 ? -1.0F / 20.0F : 0.0F, params.z) << mode;
        EXPECT_FLOAT_EQ(mode == 1 ? 30.0F / 20.0F : 0.0F, params.w) << mode;
        EXPECT_EQ(Vector4f(10.0F, 10.0F, 10.0F, 10.0F), Vector(kShaderVecFogStart));
        // The exponential-squared factor in every mode.
        EXPECT_FLOAT_EQ(1.0F - std::exp(-(0.25F * 4.0F)), m_Settings->CalcFogFactor(2.0F)) << mode;
    }
    m_Settings->SetUseFogNoDirty(false);
    EXPECT_EQ(0, DadedoRoz::g_GlobalFogMode);
    EXPECT_FALSE(Keyword(20) || Keyword(21) || Keyword(22));
}

TEST_F(RenderSettingsTest, LinearFogWithStartAtEnd_IsRepairedByTheCheck_OrWritesNoSlope)
{
    m_Settings->m_Fog = true;
    m_Settings->m_FogMode = 1;
    m_Settings->m_LinearFogStart = 5.0F;
    m_Settings->m_LinearFogEnd = 5.0F;
    m_Settings->ApplyFogParams();
    EXPECT_EQ(0.0F, Vector(kShaderVecFogParams).z);
    EXPECT_EQ(0.0F, Vector(kShaderVecFogParams).w);
    m_Settings->m_LinearFogEnd = 4.0F;
    m_Settings->CheckConsistency();
    EXPECT_FLOAT_EQ(5.01F, m_Settings->m_LinearFogEnd);

    const struct { int bounces, expected; } bounces[] = { { 0, 1 }, { 9, 5 }, { 3, 3 } };
    for (const auto& c : bounces)
    {
        m_Settings->m_ReflectionBounces = c.bounces;
        m_Settings->CheckConsistency();
        EXPECT_EQ(c.expected, m_Settings->GetReflectionBounces()) << c.bounces;
    }
    m_Settings->m_DefaultReflectionResolution = 1;
    m_Settings->m_FogDensity = 3.0F;
    m_Settings->m_HaloStrength = -1.0F;
    m_Settings->CheckConsistency();
    EXPECT_EQ(2, m_Settings->m_DefaultReflectionResolution);
    EXPECT_EQ(1.0F, m_Settings->m_FogDensity);
    EXPECT_EQ(0.0F, m_Settings->GetHaloStrength());
}

TEST_F(RenderSettingsTest, TheAmbientProbe_IsUniformForTheSkyWithoutAMaterial_AndForEqualGradientColours)
{
    m_Settings->m_AmbientIntensity = 0.8F;
    m_Settings->UpdateFinalAmbientProbe();
    const ColorRGBAf sky = m_Settings->m_AmbientSkyColor;
    ExpectUniform(m_Settings->GetFinalAmbientProbe(),
                  ColorRGBAf(GammaToLinearSpace(sky.r * 0.8F), GammaToLinearSpace(sky.g * 0.8F), GammaToLinearSpace(sky.b * 0.8F), 0.8F), "skybox");

    m_Settings->m_AmbientMode = RenderSettings::kAmbientGradient;
    m_Settings->m_AmbientSkyColor = m_Settings->m_AmbientEquatorColor = m_Settings->m_AmbientGroundColor = ColorRGBAf(0.3F, 0.6F, 0.9F, 1.0F);
    m_Settings->m_AmbientIntensity = 1.0F;
    m_Settings->UpdateFinalAmbientProbe();
    ExpectUniform(m_Settings->GetFinalAmbientProbe(),
                  ColorRGBAf(GammaToLinearSpace(0.3F), GammaToLinearSpace(0.6F), GammaToLinearSpace(0.9F), 1.0F), "gradient");

    m_Settings->m_AmbientMode = RenderSettings::kAmbientCustom;
    m_Settings->m_AmbientProbe.SetZero();
    m_Settings->m_AmbientProbe.sh[4] = 0.25F;
    m_Settings->UpdateFinalAmbientProbe();
    EXPECT_EQ(0.25F, m_Settings->GetFinalAmbientProbe().sh[4]) << "the custom probe as stored";
    EXPECT_EQ(&m_Settings->GetFinalAmbientProbe(), &GetCurrentAmbientProbe());
}

TEST_F(RenderSettingsTest, TheDefaultSkysFixedFunctionAmbient_IsHalfTheSkyColour)
{
    const ColorRGBAf ambient = m_Settings->GetFFAmbientDeviceColor();
    EXPECT_FLOAT_EQ(0.106F, ambient.r);
    EXPECT_FLOAT_EQ(0.1135F, ambient.g);
    EXPECT_FLOAT_EQ(0.1295F, ambient.b);
    EXPECT_FLOAT_EQ(0.5F, ambient.a);
    m_Settings->SetupAmbient();
    EXPECT_FLOAT_EQ(0.106F, Vector(kShaderVecLightModelAmbient).x);
}

TEST_F(RenderSettingsTest, OlderFilesAreReadByTheirVersionsRules)
{
    InitializeStdConverters();
    OldSettings one;
    TypeTree tree;
    GenerateTypeTreeOf(one, tree);
    SettingsFields fields{ *m_Settings };
    SafeReadFromBytes(WriteToBytes(one), tree, fields);
    EXPECT_EQ(RenderSettings::kAmbientFlat, m_Settings->m_AmbientMode);
    for (const ColorRGBAf& color : { m_Settings->m_AmbientSkyColor, m_Settings->m_AmbientEquatorColor, m_Settings->m_AmbientGroundColor })
        EXPECT_EQ(ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F), color);

    SetActiveColorSpaceQuery([] { return (int)kLinearColorSpace; });
    OldSettings five;
    five.version = 5;
    GenerateTypeTreeOf(five, tree);
    SafeReadFromBytes(WriteToBytes(five), tree, fields);
    EXPECT_NEAR(0.7353569F, m_Settings->m_AmbientIntensity, 1e-5);
    EXPECT_EQ(1.0F, m_Settings->m_ReflectionIntensity);
    CleanupStdConverters();
}

TEST_F(RenderSettingsTest, AGlobalUpdate_BindsTheLightTextures_AndRepairsTheSpotCookie)
{
    RenderSettings::PostInitializeClass();
    ASSERT_NE(nullptr, builtintex::GetAttenuationTexture());
    m_Settings->m_SpotCookie = nullptr;
    m_Settings->UpdateGlobalState();
    const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
    const int attenuation = globals.FindTextureOffset(DadedoRoz::FastPropertyName("_LightTextureB0"));
    ASSERT_GE(attenuation, 0);
    EXPECT_EQ(builtintex::GetAttenuationTexture()->GetTextureID(), globals.GetTexEnvAt(attenuation).textureID);
    const int halo = globals.FindTextureOffset(DadedoRoz::FastPropertyName("_HaloFalloff"));
    ASSERT_GE(halo, 0);
    EXPECT_EQ(builtintex::GetHaloTexture()->GetTextureID(), globals.GetTexEnvAt(halo).textureID);
    EXPECT_EQ(GetBuiltinResourceManager().GetResourceInstanceID(28, "Soft.psd"), m_Settings->m_SpotCookie.GetInstanceID())
        << "the built-in \"Soft.psd\" (0 where the table lacks it)";
}

TEST_F(RenderSettingsTest, ActivatingAScene_MakesItsSettingsCurrent)
{
    RenderSettings* second = MakeSettings();
    second->m_Fog = true;
    second->m_FogMode = RenderSettings::kFogExp;
    SetManagerPtrInContext(ManagerContext::kRenderSettings, second);
    GlobalCallbacks::Get().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_EQ(second, GetRenderSettingsPtr());
    EXPECT_TRUE(Keyword(21)) << "the second scene's exponential fog";
}

TEST_F(RenderSettingsTest, WithoutASun_GetSunAnswersTheBrightestDirectionalLight)
{
    EXPECT_EQ(nullptr, m_Settings->GetSun());
    MakeDirectionalLight(0.5F);
    Light& bright = MakeDirectionalLight(2.0F);
    Light& shadowed = MakeDirectionalLight(0.2F);
    EXPECT_EQ(&bright, m_Settings->GetSun());
    shadowed.SetShadowType(kShadowHard);
    EXPECT_EQ(&shadowed, m_Settings->GetSun()) << "a shadowed light counts sixteen times";
    m_Settings->m_Sun = &bright;
    EXPECT_EQ(&bright, m_Settings->GetSun());
}
