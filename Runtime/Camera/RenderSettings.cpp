#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    // "FOG_LINEAR", "FOG_EXP", "FOG_EXP2" among the built-in keywords.
    const int kFogKeywords[3] = { 20, 21, 22 };
    const int kTexture2DClassID = 28;

    const DadedoRoz::FastPropertyName kLightTextureB0("_LightTextureB0");
    const DadedoRoz::FastPropertyName kHaloFalloff("_HaloFalloff");

    ColorRGBAf Scaled(const ColorRGBAf& color, float scale)
    {
        return ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
    }
    ColorRGBAf ToLinear(const ColorRGBAf& color)
    {
        return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
    }
    ColorRGBAf ToActiveSpace(const ColorRGBAf& color) { return GetActiveColorSpace() == kLinearColorSpace ? ToLinear(color) : color; }
    Vector4f AsVector(const ColorRGBAf& c) { return Vector4f(c.r, c.g, c.b, c.a); }
    Vector4f Splat(float v) { return Vector4f(v, v, v, v); }

    void DidChangeActiveScene(ZuvevScene*, ZuvevScene*)
    {
        if (RenderSettings* settings = GetRenderSettingsPtr())
            settings->UpdateGlobalState();
    }
}

RenderSettings::RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    m_AmbientProbe.SetZero();
    m_FinalAmbientProbe.SetZero();
}

RenderSettings::~RenderSettings() {}

Object* RenderSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<RenderSettings>(label, mode); }

void RenderSettings::RegisterClass() { RegisterManagerClass<RenderSettings, LevelGameManager>("RenderSettings"); }

void RenderSettings::InitializeClass()
{
    RegisterAllowNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterAllowNameConversion("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    LightManager::InitializeClass();
    ReflectionProbes::InitializeClass();
    GlobalCallbacks::Get().activeSceneChanged.Register(&DidChangeActiveScene);
}

void RenderSettings::PostInitializeClass()
{
    builtintex::SetLightAttenuationCurve(&LightAttenuateNormalized);
    builtintex::GenerateBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    GlobalCallbacks::Get().activeSceneChanged.Unregister(&DidChangeActiveScene);
    ReflectionProbes::CleanupClass();
    LightManager::CleanupClass();
}

void RegisterClass_RenderSettings()
{
    RegisterInitializeClassCallback(RenderSettings::GetClassIDStatic(), &RenderSettings::RegisterClass, &RenderSettings::InitializeClass,
                                    &RenderSettings::PostInitializeClass, &RenderSettings::CleanupClass);
}

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", 0x800);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", 0x800);
    transfer.Transfer(m_Sun, "m_Sun");

    if (!transfer.IsSafeBinaryRead())
        return;
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        ColorRGBAf ambient = m_AmbientSkyColor;
        transfer.Transfer(ambient, "m_AmbientLight");
        m_AmbientSkyColor = m_AmbientEquatorColor = m_AmbientGroundColor = ambient;
        m_AmbientMode = kAmbientFlat;
    }
    if (transfer.IsVersionSmallerOrEqual(4) && m_AmbientMode == kAmbientFlat)
        m_AmbientSkyColor = m_AmbientEquatorColor;
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        if (m_AmbientMode != kAmbientGradient && GetActiveColorSpace() == kLinearColorSpace)
            m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
        m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01F;
    m_LinearFogStart = 0.0F;
    m_LinearFogEnd = 300.0F;
    m_AmbientSkyColor = ColorRGBAf(0.212F, 0.227F, 0.259F, 1.0F);
    m_AmbientEquatorColor = ColorRGBAf(0.114F, 0.125F, 0.133F, 1.0F);
    m_AmbientGroundColor = ColorRGBAf(0.047F, 0.043F, 0.035F, 1.0F);
    m_AmbientIntensity = 1.0F;
    m_AmbientMode = kAmbientSkybox;
    m_HaloStrength = 0.5F;
    m_FlareStrength = 1.0F;
    m_FlareFadeSpeed = 3.0F;
    m_HaloTexture = nullptr;
    m_SpotCookie.SetInstanceID(GetBuiltinResourceManager().GetResourceInstanceID(kTexture2DClassID, "Soft.psd"));
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0F;
    m_CustomReflection = nullptr;
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    m_FogDensity = std::min(std::max(m_FogDensity, 0.0F), 1.0F);
    m_HaloStrength = std::min(std::max(m_HaloStrength, 0.0F), 1.0F);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    if (m_LinearFogEnd < m_LinearFogStart)
        m_LinearFogEnd = m_LinearFogStart + 0.01F;
    m_ReflectionBounces = std::min(std::max(m_ReflectionBounces, 1), 5);
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    if (mode == kDefaultAwakeFromLoad && GetRenderSettingsPtr() == this)
        UpdateGlobalState();
}

void RenderSettings::UpdateGlobalState()
{
    GetSharedPassContext().m_GlobalProperties.SetTexture(kLightTextureB0, builtintex::GetAttenuationTexture());
    if (GetDefaultSpotCookie() == nullptr)
        m_SpotCookie.SetInstanceID(GetBuiltinResourceManager().GetResourceInstanceID(kTexture2DClassID, "Soft.psd"));
    UpdateFinalAmbientProbe();
    ApplyFogParams();
    ApplyHaloTexture();
    ApplyLightChanges(kLightsUpdateHalosAndFlares);
    Texture* reflection = m_DefaultReflectionMode == 0 ? (Texture*)(Cubemap*)m_GeneratedSkyboxReflection : (Texture*)(Cubemap*)m_CustomReflection;
    GetReflectionProbes().SetDefaultTexture(reflection, m_ReflectionIntensity);
}

void RenderSettings::UpdateFinalAmbientProbe()
{
    if ((m_AmbientMode == kAmbientSkybox && GetSkyboxMaterial() != nullptr) || m_AmbientMode == kAmbientCustom)
    {
        m_FinalAmbientProbe = m_AmbientProbe;
        return;
    }
    const ColorRGBAf sky = ToLinear(Scaled(m_AmbientSkyColor, m_AmbientIntensity));
    const ColorRGBAf equator = ToLinear(Scaled(m_AmbientEquatorColor, m_AmbientIntensity));
    const ColorRGBAf ground = ToLinear(Scaled(m_AmbientGroundColor, m_AmbientIntensity));
    const bool gradient = m_AmbientMode != kAmbientSkybox && m_AmbientMode != kAmbientFlat;
    const ColorRGBAf ambient = gradient ? equator : sky;
    const ColorRGBAf up = sky;
    const ColorRGBAf down = gradient ? ground : sky;
    m_FinalAmbientProbe.SetZero();
    m_FinalAmbientProbe.AddAmbientLight(ambient);
    m_FinalAmbientProbe.AddDirectionalLight(Vector3f(0.0F, 1.0F, 0.0F),
                                            ColorRGBAf(up.r - ambient.r, up.g - ambient.g, up.b - ambient.b, up.a - ambient.a));
    m_FinalAmbientProbe.AddDirectionalLight(Vector3f(0.0F, -1.0F, 0.0F),
                                            ColorRGBAf(down.r - ambient.r, down.g - ambient.g, down.b - ambient.b, down.a - ambient.a));
}

void RenderSettings::ApplyFogParams()
{
    const int mode = m_Fog ? m_FogMode : kFogOff;
    DadedoRoz::g_GlobalFogMode = mode;
    if (IsGfxDevice())
    {
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        if (mode != kFogOff)
        {
            const float d = m_FogDensity;
            const float s = m_LinearFogStart;
            const float e = m_LinearFogEnd;
            float z = 0.0F;
            float w = 0.0F;
            if (mode == kFogLinear && std::fabs(e - s) > 0.0001F)
            {
                z = -1.0F / (e - s);
                w = e / (e - s);
            }
            values.SetVectorParam(kShaderVecFogStart, Splat(s));
            values.SetVectorParam(kShaderVecFogEnd, Splat(e));
            values.SetVectorParam(kShaderVecFogDensity, Splat(d));
            values.SetVectorParam(kShaderVecFogParams, Vector4f(d * 1.2011224F, d * 1.442695F, z, w));
        }
        else
        {
            values.SetVectorParam(kShaderVecFogStart, Splat(10000.0F));
            values.SetVectorParam(kShaderVecFogEnd, Splat(20000.0F));
            values.SetVectorParam(kShaderVecFogDensity, Splat(0.0F));
            values.SetVectorParam(kShaderVecFogParams, Splat(0.0F));
        }
        values.SetVectorParam(kShaderVecFogColor, AsVector(ToActiveSpace(m_FogColor)));
    }
    ShaderKeywordSet& keywords = GetSharedPassContext().m_Keywords;
    for (int keyword : kFogKeywords)
        keywords.Disable(keyword);
    if (mode >= kFogLinear && mode <= kFogExp2)
        keywords.Enable(kFogKeywords[mode - 1]);
}

void RenderSettings::ApplyHaloTexture()
{
    Texture2D* halo = m_HaloTexture;
    GetSharedPassContext().m_GlobalProperties.SetTexture(kHaloFalloff, halo != nullptr ? halo : builtintex::GetHaloTexture());
}

void RenderSettings::ApplyLightChanges(LightsUpdateType type)
{
    for (ListNode<Light>& node : GetLightManager().GetAllLights())
    {
        Light& light = *node.GetData();
        if (type != kLightsUpdateFlares)
            light.SetupHalo();
        if (type != kLightsUpdateHalos)
            light.SetupFlare();
    }
}

void RenderSettings::SetupAmbient() const
{
    if (!IsGfxDevice())
        return;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    values.SetVectorParam(kShaderVecLightModelAmbient, AsVector(GetFFAmbientDeviceColor()));
    values.SetVectorParam(kShaderVecAmbientSky, AsVector(ToActiveSpace(Scaled(m_AmbientSkyColor, m_AmbientIntensity))));
    values.SetVectorParam(kShaderVecAmbientEquator, AsVector(ToActiveSpace(Scaled(m_AmbientEquatorColor, m_AmbientIntensity))));
    values.SetVectorParam(kShaderVecAmbientGround, AsVector(ToActiveSpace(Scaled(m_AmbientGroundColor, m_AmbientIntensity))));
}

ColorRGBAf RenderSettings::GetFlatAmbientColor() const { return Scaled(m_AmbientSkyColor, m_AmbientIntensity); }

ColorRGBAf RenderSettings::GetFFAmbientDeviceColor() const { return Scaled(ToActiveSpace(GetFlatAmbientColor()), 0.5F); }

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0F;
    return 1.0F - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

Texture* RenderSettings::GetDefaultSpotCookie() const
{
    Texture2D* cookie = m_SpotCookie;
    return cookie;
}

Zuvev::Material* RenderSettings::GetSkyboxMaterial() const { return m_SkyboxMaterial; }

Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun)
        return sun;
    return FindBrightestDirectionalLight(false);
}

void RenderSettings::SetUseFogNoDirty(bool useFog)
{
    m_Fog = useFog;
    ApplyFogParams();
}

RenderSettings& GetRenderSettings() { return GetManagerFromContextOfType<RenderSettings>(ManagerContext::kRenderSettings); }

RenderSettings* GetRenderSettingsPtr() { return GetManagerPtrFromContextOfType<RenderSettings>(ManagerContext::kRenderSettings); }

const SphericalHarmonicsL2& GetCurrentAmbientProbe()
{
    static const SphericalHarmonicsL2 s_Zero = [] {
        SphericalHarmonicsL2 zero;
        zero.SetZero();
        return zero;
    }();
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFinalAmbientProbe() : s_Zero;
}
