#pragma once
// The records a directional light's shadow map is fitted with: one cascade
// per slice of the view, and one caster record per shadow caster with the
// cascades it is drawn into.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class AABB;

// One slice of the view with its light fit.
struct ShadowCascadeInfo
{
    bool enabled = false;  // has casters and a valid fit
    Matrix4x4f lightMatrix = Matrix4x4f::identity;  // light-to-world: axes X, Y, Z and the light position
    Matrix4x4f view = Matrix4x4f::identity;         // world-to-light
    Matrix4x4f projection = Matrix4x4f::identity;   // orthographic
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Matrix4x4f worldToShadow = Matrix4x4f::identity;
    Vector3f sphereCenter = Vector3f(0.0F, 0.0F, 0.0F);  // stable fit only
    float sphereRadius = -1e9F;
    Vector2f texelSize = Vector2f(0.0F, 0.0F);  // world size of one shadow texel
    float splitNear = 0.0F;
    float splitFar = 0.0F;
    float nearPlane = 0.0F;
    float farPlane = 0.0F;
};

// One caster with at least one shadow-caster part.
struct ShadowCasterData
{
    const AABB* worldAABB = nullptr;
    float lodFade = 0.0F;
    int nodeIndex = 0;
    uint32_t visibleCascades = 1;  // bit k: drawn into cascade k (or the current cube face)
    uint64_t partsStart = 0;
    uint64_t partsEnd = 0;
};
