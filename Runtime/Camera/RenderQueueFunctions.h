#pragma once
// Small functions the render loops share: loading an object matrix, the
// current render options, choosing the sub-shader of a replacement shader,
// and the per-object lightmap keywords and textures with the lightmap decode
// vectors.
//
// Threads: the thread that draws.

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

class Matrix4x4f;
class Shader;

// GfxDevice::SetWorldMatrixAndType with both.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType);

// The sub-shader of the replacement shader to draw an object of shader with:
// without a replacement its own active sub-shader; with a negative tag ID 0;
// otherwise the replacement's first sub-shader whose tag has the object's
// value (shaderTagValue, or the shader's own when negative); -1 when the
// object has no value or no sub-shader matches.
int CalculateSubShaderIndexToUse(const Shader* shader, const Shader* replacementShader, int replacementTagID, int shaderTagValue);

// The current quality level's soft-vegetation flag.
int GetCurrentRenderOptions();

// The lightmap keywords of the pass context (LIGHTMAP_OFF/ON,
// DIRLIGHTMAP_OFF/COMBINED/SEPARATE by the lightmaps mode, DYNAMICLIGHTMAP_OFF/ON)
// for the object's indices, and its lightmap textures in the device's
// built-in slots: the baked pair, and the realtime lightmap with its
// directionality (mode not 0) and normal (mode 2) textures. An index past a
// table binds the settings' all-zero record.
// Runs once per drawn object: inline, so that the render loops keep the
// keyword word in a register.
inline void SetupObjectLightmaps(const LightmapSettings& settings, const LightmapIndices& indices, ShaderPassContext& context);

// "zuvev_Lightmap_HDR" and "zuvev_DynamicLightmap_HDR" on the pass context's sheet.
void SetupLightmaps(const LightmapSettings& settings, ShaderPassContext& context);

namespace RenderQueueDetail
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

    inline void BindBuiltinTexture(BuiltinShaderParamValues& values, int slot, TextureID texture)
    {
        TexEnvData& data = values.texEnvs[slot];
        data.textureID = texture;
        data.boundDimension = kTexDim2D;
        data.propertyName = kShaderPropBuiltinTexEnvBits | slot;
    }
}

inline void SetupObjectLightmaps(const LightmapSettings& settings, const LightmapIndices& indices, ShaderPassContext& context)
{
    using namespace RenderQueueDetail;
    // The keywords change in a local copy, stored once: the texture writes
    // below could otherwise alias the context and force a reload per bit.
    ShaderKeywordSet keywords = context.m_Keywords;
    const int staticIndex = indices.staticIndex;
    const int realtimeIndex = (int16_t)indices.realtimeIndex;
    const int mode = settings.GetLightmapsMode();
    const bool noStatic = staticIndex >= kFirstReservedLightmapIndex;
    const bool noRealtime = realtimeIndex == -1;

    for (int bit = kLightmapOff; bit <= kDynamicLightmapOn; ++bit)
        keywords.Disable(bit);
    if (noStatic && noRealtime)
        keywords.Enable(kDirLightmapOff);
    else
        keywords.Enable(mode == 2 ? kDirLightmapSeparate : mode == 1 ? kDirLightmapCombined : kDirLightmapOff);
    keywords.Enable(noStatic ? kLightmapOff : kLightmapOn);
    keywords.Enable(noRealtime ? kDynamicLightmapOff : kDynamicLightmapOn);
    context.m_Keywords = keywords;

    if (noStatic && noRealtime)
        return;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    if (!noStatic)
    {
        const LightmapTextureIDPair& pair = settings.GetLightmapTextureIDs(staticIndex);
        BindBuiltinTexture(values, kTexLightmap, pair.lightmap);
        BindBuiltinTexture(values, kTexLightmapInd, pair.indirect);
    }
    if (!noRealtime)
    {
        const RealtimeLightmapIDData& realtime = settings.GetRealtimeLightmapIDs(realtimeIndex);
        BindBuiltinTexture(values, kTexDynamicLightmap, realtime.lightmap);
        if (mode != 0)
            BindBuiltinTexture(values, kTexDynamicDirectionality, realtime.directionality);
        if (mode == 2)
            BindBuiltinTexture(values, kTexDynamicNormal, realtime.normal);
    }
}

