#include "Runtime/Camera/RenderQueueFunctions.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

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

void SetupLightmaps(const LightmapSettings& settings, ShaderPassContext& context)
{
    static const DadedoRoz::FastPropertyName kLightmapHDR("zuvev_Lightmap_HDR");
    static const DadedoRoz::FastPropertyName kDynamicLightmapHDR("zuvev_DynamicLightmap_HDR");
    context.m_GlobalProperties.SetVector(kLightmapHDR, settings.GetLightmapDecodeValues());
    context.m_GlobalProperties.SetVector(kDynamicLightmapHDR, LightmapSettings::GetRealtimeLightmapDecodeValues());
}
