#include "Runtime/Camera/Shadows.h"

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // The shadow keywords' fixed places among the built-in keywords.
    enum
    {
        kShadowsOff = 5,
        kShadowsDepth = 6,
        kShadowsScreen = 7,
        kShadowsCube = 8,
        kShadowsSoft = 9,
        kShadowsSplitSpheres = 10,
        kShadowsNative = 11,
        kShadowsSingleCascade = 12,
    };
    const QualitySettings::QualitySetting* ShadowsCurrentQuality()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr && quality->HasCurrentLevel() ? &quality->GetCurrent() : nullptr;
    }


}

bool UseScreenSpaceShadows()
{
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetShaderSettings().useScreenSpaceShadows;
}

int GetShadowProjection()
{
    const QualitySettings::QualitySetting* quality = ShadowsCurrentQuality();
    return quality != nullptr ? quality->shadowProjection : 0;
}

bool CheckPlatformSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.hasRenderToCubemap && caps.hasShadows && caps.npotRenderTextures != kNPOTNone;
}

bool ShouldUseShadows(bool requireShadowDistance)
{
    if (!CheckPlatformSupportsShadows())
        return false;
    const QualitySettings::QualitySetting* quality = ShadowsCurrentQuality();
    const bool shadows = quality != nullptr && quality->shadows != 0;
    if (shadows && requireShadowDistance)
        return QualitySettings::GetShadowDistanceForRendering() > 0.0F;
    return shadows;
}

bool GetSoftShadowsEnabled()
{
    if (GetGraphicsCaps().disableSoftShadows)
        return false;
    const QualitySettings::QualitySetting* quality = ShadowsCurrentQuality();
    return quality != nullptr && quality->shadows >= 2 && QualitySettings::GetShadowDistanceForRendering() > 0.0F;
}

void SetShadowsKeywords(ShaderPassContext& context, LightType lightType, ShadowType shadowType, bool screenSpace, bool soft)
{
    ShaderKeywordSet& keywords = context.m_Keywords;
    keywords.Disable(kShadowsOff);
    keywords.Disable(kShadowsSoft);
    keywords.Disable(kShadowsNative);
    if (shadowType == kShadowSoft && soft)
        keywords.Enable(kShadowsSoft);
    const bool stableFit = GetShadowProjection() == 1;
    if (lightType == kLightDirectional && shadowType != kShadowNone && stableFit)
        keywords.Enable(kShadowsSplitSpheres);
    else
        keywords.Disable(kShadowsSplitSpheres);
    for (int keyword : { kShadowsOff, kShadowsDepth, kShadowsScreen, kShadowsCube, kShadowsNative })
        keywords.Disable(keyword);
    const bool nativeDepthCompare = GetGraphicsCaps().hasNativeShadowMap;
    if (screenSpace)
    {
        keywords.Enable(kShadowsScreen);
        if (nativeDepthCompare && !UseScreenSpaceShadows())
            keywords.Enable(kShadowsNative);
    }
    else if (lightType == kLightPoint)
        keywords.Enable(kShadowsCube);
    else
    {
        keywords.Enable(kShadowsDepth);
        if (nativeDepthCompare)
            keywords.Enable(kShadowsNative);
    }
}

void SetNoShadowsKeywords(ShaderPassContext& context)
{
    for (int keyword = kShadowsOff; keyword <= kShadowsSingleCascade; ++keyword)
        context.m_Keywords.Disable(keyword);
    context.m_Keywords.Enable(kShadowsOff);
}

void SetCascadedShadowShaderParams(const Matrix4x4f* matrices, int cascadeCount, const float* splitDistances,
                                   const Vector4f* splitSpheres, const Vector2f&, ShaderPassContext& context)
{
    if (IsGfxDevice())
    {
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        for (int i = 1; i < 4; ++i)
            values.SetMatrixParam(kShaderMatWorldToShadow + i, matrices[i]);
        values.SetVectorParam(kShaderVecLightSplitsNear, Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
        values.SetVectorParam(kShaderVecLightSplitsFar, Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
        for (int i = 0; i < 4; ++i)
            values.SetVectorParam(kShaderVecShadowSplitSpheres0 + i, splitSpheres[i]);
        values.SetVectorParam(kShaderVecShadowSplitSqRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
        float scales[4];
        for (int i = 0; i < 4; ++i)
        {
            const float* m = matrices[i].m_Data;
            scales[i] = Magnitude(Vector3f(m[0], m[4], m[8])) + 1e-6F;
        }
        values.SetVectorParam(kShaderVecShadowCascadeScales, Vector4f(1.0F, scales[0] / scales[1], scales[0] / scales[2], scales[0] / scales[3]));
    }
    if (cascadeCount <= 1)
        context.m_Keywords.Enable(kShadowsSingleCascade);
    else
        context.m_Keywords.Disable(kShadowsSingleCascade);
}
