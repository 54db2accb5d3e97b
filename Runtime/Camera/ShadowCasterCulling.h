#pragma once
// Shadow caster culling: for every light casting shadows this frame, the
// planes that enclose every place from which an object can throw a shadow
// into the visible shadow range (the caster cull planes), and the culling of
// the camera's renderer lists against them in one job set per light. Each
// light ends up with one caster index list per renderer list, finished behind
// its caster culling fence; shadow map preparation (ShadowMaps.h) completes
// that fence and, for a directional light, asks CullDirectionalCascades which
// cascades each caster touches.
//
// Threads: the plane builders are pure; the cull functions schedule on the
// main thread and the jobs write only their own block of one output list.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Culling/CullingOutput.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class CullResults;
struct ActiveLight;
struct ShadowCascadeInfo;
struct ShadowCasterData;
struct ShadowCullData;

enum { kMaxShadowCasterCullPlanes = 10 };

// Planes in frustum order (0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far)
// first, then the extruded silhouette edges; building stops at ten.
struct ShadowCasterCull
{
    Plane planes[kMaxShadowCasterCullPlanes];
    int count = 0;
};

// One shadow-casting light of one camera's cull. The cull results reserve the
// array to its final size before filling it, so entries keep their addresses
// for the frame; ReleaseShadowedLights frees the caster lists.
struct ShadowedLight
{
    int activeLightIndex = -1;
    CullingOutput casterOutput;
    JobFence casterCullingFence;
    SceneCullingParameters cullingParameters;  // the camera's, with this light's caster planes
    void* occlusionCuller = nullptr;           // only with occlusion data, which no cull here has
};

// Completes every light's caster culling fence and frees its caster lists.
void ReleaseShadowedLights(ShadowedLight* lights, size_t count);

// The caster cull planes of one light. lightVector is the forward axis for a
// directional light and the position for the others; skipPlanes (6 flags)
// leaves frustum planes out of the output (they still bound the edges).
void CalculateShadowCasterCull(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePos,
                               float nearScale, float farScale, LightType type, const Vector3f& lightVector,
                               const bool skipPlanes[6], ShadowCasterCull& out);
// The plane through the frustum edge shared by planes a and b (its ends along
// plane c), extruded along the light; false when the edge runs parallel to a
// directional light or its plane is degenerate.
bool AddShadowCasterCullPlane(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePos,
                              float nearScale, float farScale, int a, int b, int c, LightType type, const Vector3f& lightVector,
                              Plane& out);

// The light's caster output lists and its culling parameters (a copy of the
// camera's already in `lightParameters`) with the caster planes installed.
void PrepareParametersCullShadowCasters(const ActiveLight& light, const ShadowCullData& cullData, SceneCullingParameters& lightParameters,
                                        ShadowedLight& shadowed);
// The first `count` shadowed lights of the results are directional: schedules
// their caster culling after the camera's scene cull parameters.
void CullDirectionalShadowCasters(int count, const SceneCullingParameters& parameters, CullResults& results);
// Shadowed lights first .. end - 1 are local lights.
void CullLocalLightShadowCasters(int first, int end, bool occlusion, CullResults& results);

// Which cascades each caster touches: bit k of its visibility mask. Close fit
// with one cascade leaves the masks alone.
void CullDirectionalCascades(std::vector<ShadowCasterData>& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                             const Matrix4x4f& lightMatrix, const Vector3f& lightDir, const ShadowCullData& cullData);
