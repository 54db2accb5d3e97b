#pragma once
// Small functions the render loops share: loading an object matrix, the
// current render options, choosing the sub-shader of a replacement shader,
// and the per-object lightmap keywords and textures with the lightmap decode
// vectors.
//
// Threads: the thread that draws.

class LightmapSettings;
class Matrix4x4f;
class Shader;
struct LightmapIndices;
struct ShaderPassContext;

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
void SetupObjectLightmaps(const LightmapSettings& settings, const LightmapIndices& indices, ShaderPassContext& context);

// "zuvev_Lightmap_HDR" and "zuvev_DynamicLightmap_HDR" on the pass context's sheet.
void SetupLightmaps(const LightmapSettings& settings, ShaderPassContext& context);
