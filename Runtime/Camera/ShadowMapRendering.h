#pragma once
// Shadow map rendering: takes a pooled render texture for a prepared light
// (ShadowMaps.h), snapshots the pass context into its header and hands
// ShadowMapJob to the device as an asynchronous command, which sets the
// light's built-in values, clears the map and draws the casters once per cube
// face, cascade tile or spot frustum. The casters' parts are sorted by
// material, mesh and depth and drawn with their shadow-caster pass through
// the batch renderer.
//
// The collect pass turns a directional light's map into a screen-space
// shadow texture for the receivers.
//
// Threads: main thread (the device runs the command on the caller).

#include <cstdint>

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class RenderTexture;
class SharedLightData;
class ShadowMapJobHeader;
struct ShaderPassContext;

// The light's shadow map, drawn; null when no texture could be made (the
// light then draws without shadows). The caller owns the pooled texture.
RenderTexture* RenderShadowMaps(const ShadowMapJobHeader* header, ShaderPassContext& context);
// The device command: draws the map of the header it is given.
void ShadowMapJob(void* header);

// The screen-space shadow texture ("Screenspace ShadowMap") collected from
// the light's map; the map goes back to the pool (but in stereo). Null, with
// the map given back, when the collect shader or a temporary texture is
// missing: the caller then sets the no-shadow keywords.
RenderTexture* ComputeScreenSpaceShadowMap(const Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                           ShadowType shadowType, ShaderPassContext& context);

// One part to draw in sort order.
struct CompactCasterSortData
{
    uint64_t key;
    uint32_t casterIndex;
    uint64_t partIndex;
};

// Bit 63 two-sided, bits 62..32 the material hash, 31..16 the mesh key,
// 13..0 the depth in [0, 1] at 14 bits.
uint64_t CalculateShadowCasterSortKey(bool twoSided, uint32_t materialHash, uint32_t meshKey, float depth);
// The caster's depth in the camera: clip z over w of its centre, in [0, 1]
// (0 behind the camera).
float CalculateShadowCasterDepth(const Matrix4x4f& worldToClip, const Vector3f& center);
// Whether two casters' LOD fades may share a batch: the same sign, and
// within 1e-6 when negative, in the same 16th when positive.
bool ShadowCasterLODFadesMatch(float a, float b);
