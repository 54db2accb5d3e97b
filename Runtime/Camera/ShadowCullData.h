#pragma once
// The part of a camera's view in which shadows are drawn, described once per
// cull: shadow distance, frustum planes, the clip-to-world matrix that
// rebuilds frustum corners and, with stable-fit shadow projection, a bounding
// shadow sphere. Also the shadow sphere and the shadow fade values the render
// loops upload.
//
// Threads: SetupShadowCullData on the main thread before any job of the cull
// reads the record; jobs and render code only read it.

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class AABB;
class Camera;
class Shader;
struct SceneCullingParameters;
struct ShaderReplaceData;

struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld = Matrix4x4f::identity;
    // The camera's world-to-clip, or one rebuilt from its plain perspective
    // when its frustum edges do not run straight from the eye.
    Matrix4x4f shadowWorldToClip = Matrix4x4f::identity;
    Matrix4x4f cameraWorldToClip = Matrix4x4f::identity;
    Vector3f eyePos = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f viewDir = Vector3f(0.0F, 0.0F, 0.0F);
    float viewWidth = 0.0F;
    float viewHeight = 0.0F;
    // Per layer: how far casters still cast (0: no limit).
    float layerCullDistances[32] = {};
    // true: the distances are radii around the eye; false: planar, along the
    // far plane, each plus the base far distance.
    bool layerCullSpherical = false;
    float baseFarDistance = 0.0F;
    // Left, right, bottom, top, near, far; the camera planes' far plane at the
    // camera's far clip distance, the shadow planes' at the shadow distance.
    Plane cameraCullPlanes[6];
    Plane shadowCullPlanes[6];
    Vector3f shadowCullCenter = Vector3f(0.0F, 0.0F, 0.0F);
    float shadowCullRadius = 1e15F;
    float shadowCullSquareRadius = 1e30F;
    bool useSphericalShadowCulling = false;
    float shadowDistance = 0.0F;
    float projectionNear = 0.0F;
    float projectionFar = 0.0F;
    float farPlaneScale = 0.0F;  // shadow distance / far
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int replacementTag = -1;
};

void SetupShadowCullData(const Camera& camera, const Vector3f& eyePos, const ShaderReplaceData& replacement,
                         const SceneCullingParameters* parameters, ShadowCullData& out);

// With stable-fit shadow projection: the shadow sphere (a x d ahead of the
// camera, radius (1 - a) d for the shadow distance d), true. With close fit
// false, and centre and radius stay.
bool CalculateSphericalShadowRange(const Camera& camera, Vector3f& center, float& radius);
// a: 0.4 for an orthographic camera, else 0.4 x clamp(1 - fov / 180, 0, 1).
float CalculateShadowSphereOffset(const Camera& camera, float fieldOfView);

// "zuvev_ShadowFadeCenterAndType": the sphere centre (or the camera position)
// and 1 with a sphere, 0 without; both distances the shadow distance (the
// fade distance the sphere's radius with one).
void CalculateLightShadowCenterAndType(const Camera& camera, Vector4f& centerAndType, float& shadowDistance, float& fadeDistance);
// "_LightShadowData": (1 - strength, far / shadow distance, 1 / fade length,
// -fade start / fade length), the fade over the last 0.2 x shadow distance
// before the fade distance; without a fade distance (1 - strength, inf, 0, 1).
void CalculateLightShadowFade(const Camera& camera, float shadowStrength, float shadowDistance, float fadeDistance, Vector4f& out);

// Whether the box can receive the camera's shadows: inside the shadow sphere,
// or without one in front of the far shadow plane.
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& bounds);
