#pragma once
// What the render loops call around a shadow map: whether shadows and soft
// shadows are drawn at all, the shadow keywords that pick the light shaders'
// shadow variants, the collect pass that turns a directional light's map
// into a screen-space shadow texture (ShadowMapRendering.h: it draws), and
// the upload of cascade matrices, split distances and split spheres.
//
// Threads: main thread.

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

struct ShaderPassContext;

// Render textures, cube render targets, shadow maps and render textures of
// any size on the device.
bool CheckPlatformSupportsShadows();
// The platform and the quality level allow shadows (and, when asked, the
// level's shadow distance is above 0).
bool ShouldUseShadows(bool requireShadowDistance);
// Soft shadows: the device allows them and the level asks for them within a
// shadow distance.
bool GetSoftShadowsEnabled();

// The graphics settings' screen-space shadows (false without settings).
bool UseScreenSpaceShadows();
// The current quality level's shadow projection: 0 close fit, 1 stable fit
// (0 without a level).
int GetShadowProjection();

// The pass context's shadow keywords for one shadowed light.
// "SHADOWS_SINGLE_CASCADE" is left alone.
void SetShadowsKeywords(ShaderPassContext& context, LightType lightType, ShadowType shadowType, bool screenSpace, bool soft);
// Clears every shadow keyword and sets "SHADOWS_OFF".
void SetNoShadowsKeywords(ShaderPassContext& context);

// Uploads cascade matrices 1 to 3, the split distances and spheres and the
// cascade scales; "SHADOWS_SINGLE_CASCADE" for at most one cascade.
void SetCascadedShadowShaderParams(const Matrix4x4f* matrices, int cascadeCount, const float* splitDistances,
                                   const Vector4f* splitSpheres, const Vector2f& unused, ShaderPassContext& context);
