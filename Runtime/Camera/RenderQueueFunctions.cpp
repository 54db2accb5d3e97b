#include "Runtime/Camera/RenderQueueFunctions.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
    // Built-in keyword bits.
    enum
    {
        kLightmapOff = 13,
        kLightmapOn = 14,
        kDirLightmapOff = 15,
        kDirLightmapCombined = 16,
        kDirLightmapSeparate = 17,
        kDynamicLightmapOff = 18,
        kDynamicLightmapOn = 19,
    };

    // Built-in texture slots.
    enum
    {
        kTexLightmap = 10,
        kTexLightmapInd = 11,
        kTexDynamicLightmap = 12,
        kTexDynamicDirectionality = 13,
        kTexDynamicNormal = 14,
    };

    enum { kFirstReservedLightmapIndex = 0xFFFE, kTexDim2D = 2 };

    void BindBuiltinTexture(BuiltinShaderParamValues& values, int slot, TextureID texture)
    {
        TexEnvData data = values.GetTexEnvParam(slot);
        data.textureID = texture;
        data.boundDimension = kTexDim2D;
        data.propertyName = kShaderPropBuiltinTexEnvBits | slot;
        values.SetTexEnvParam(slot, data);
    }
}

void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, (TransformType)transformType);
}

int CalculateSubShaderIndexToUse(const Shader* shader, const Shader* replacementShader, int replacementTagID, int shaderTagValue)
{
    if (replacementShader == nullptr)
        return shader->GetActiveSubShaderIndex();
    if (replacementTagID < 0)
        return 0;
    if (shaderTagValue < 0)
    {
        const DadedoRoz::IntShader* runtimeShader = shader->GetShader();
        shaderTagValue = runtimeShader != nullptr ? runtimeShader->GetTag(replacementTagID, false) : -1;
        if (shaderTagValue < 0)
            return -1;
    }
    return replacementShader->GetSubShaderWithTagValue(replacementTagID, shaderTagValue);
}

int GetCurrentRenderOptions()
{
    return GetQualitySettings().GetCurrent().softVegetation ? 1 : 0;
}

void SetupObjectLightmaps(const LightmapSettings& settings, const LightmapIndices& indices, ShaderPassContext& context)
{
    ShaderKeywordSet& keywords = context.m_Keywords;
    const int staticIndex = indices.staticIndex;
    const int realtimeIndex = (int16_t)indices.realtimeIndex;
    const int mode = settings.GetLightmapsMode();
    const bool noStatic = staticIndex >= kFirstReservedLightmapIndex;

    keywords.Disable(kDirLightmapOff);
    keywords.Disable(kDirLightmapCombined);
    keywords.Disable(kDirLightmapSeparate);
    if (noStatic && realtimeIndex == -1)
        keywords.Enable(kDirLightmapOff);
    else
        keywords.Enable(mode == 2 ? kDirLightmapSeparate : mode == 1 ? kDirLightmapCombined : kDirLightmapOff);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    keywords.Disable(kLightmapOff);
    keywords.Disable(kLightmapOn);
    if (noStatic)
        keywords.Enable(kLightmapOff);
    else
    {
        keywords.Enable(kLightmapOn);
        const LightmapTextureIDPair& pair = settings.GetLightmapTextureIDs(staticIndex);
        BindBuiltinTexture(values, kTexLightmap, pair.lightmap);
        BindBuiltinTexture(values, kTexLightmapInd, pair.indirect);
    }

    keywords.Disable(kDynamicLightmapOff);
    keywords.Disable(kDynamicLightmapOn);
    if (realtimeIndex == -1)
        keywords.Enable(kDynamicLightmapOff);
    else
    {
        keywords.Enable(kDynamicLightmapOn);
        const RealtimeLightmapIDData& realtime = settings.GetRealtimeLightmapIDs((uint16_t)realtimeIndex);
        BindBuiltinTexture(values, kTexDynamicLightmap, realtime.lightmap);
        if (mode != 0)
            BindBuiltinTexture(values, kTexDynamicDirectionality, realtime.directionality);
        if (mode == 2)
            BindBuiltinTexture(values, kTexDynamicNormal, realtime.normal);
    }
}

void SetupLightmaps(const LightmapSettings& settings, ShaderPassContext& context)
{
    static const DadedoRoz::FastPropertyName kLightmapHDR("zuvev_Lightmap_HDR");
    static const DadedoRoz::FastPropertyName kDynamicLightmapHDR("zuvev_DynamicLightmap_HDR");
    context.m_GlobalProperties.SetVector(kLightmapHDR, settings.GetLightmapDecodeValues());
    context.m_GlobalProperties.SetVector(kDynamicLightmapHDR, LightmapSettings::GetRealtimeLightmapDecodeValues());
}
