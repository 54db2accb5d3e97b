#pragma once
// Stand-in for shadows and probes until they are
// built. The lights themselves, their culling and forward setup are real
// (LightCulling.h, Culling/PerObjectLightCulling.h, ForwardLights.h); here no
// light casts a shadow, and there are no reflection or light probes: every
// caster, shadow and probe query answers empty, false, null or zero. What does
// work: SetShadowsKeywords and SetNoShadowsKeywords switch the pass context's
// shadow keywords as the render loops expect.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Culling/PerObjectLightCulling.h"
#include "Runtime/Camera/GISettings.h"  // the global-illumination settings of a scene
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class AABB;
class BaseRenderer;
class Camera;
class GfxDevice;
class RenderTexture;
class Texture;
class Transform;
struct ShaderPassContext;
struct VisibleNode;
namespace Zuvev { class Material; }

// ---------------------------------------------------------------------------
// Shadow casters of the culled lights

// A light casting shadows this frame.
struct ShadowedLight
{
    int activeLightIndex = -1;
};

// Shadow caster culling of the directional shadowed lights; answers the
// number of shadowed lights after it: the count it was given.
int CullDirectionalShadowCasters(ActiveLights& activeLights, int shadowedLightCount, const ShadowCullData& cullData);
// Shadow caster culling of the local shadowed lights from firstShadowedLight on.
void CullLocalLightShadowCasters(ActiveLights& activeLights, int firstShadowedLight, bool forward, const ShadowCullData& cullData);

// ---------------------------------------------------------------------------
// Shadows

// Whether quality and device allow shadows: false.
bool ShouldUseShadows(bool requireShadowDistance);
// Whether soft shadows are rendered: false.
bool GetSoftShadowsEnabled();

// The pass context's shadow keywords for one shadowed light: SHADOWS_SOFT for
// soft shadows when soft is allowed; SHADOWS_SPLIT_SPHERES for a directional
// shadowed light (the stable-fit projection every quality level has); then
// SHADOWS_SCREEN for screen-space shadows, SHADOWS_CUBE for a point light,
// SHADOWS_DEPTH otherwise, with SHADOWS_NATIVE where the device samples shadow
// maps with depth comparison (screen-space shadows are off in the graphics
// settings). SHADOWS_SINGLE_CASCADE stays as it is.
void SetShadowsKeywords(ShaderPassContext& context, LightType lightType, ShadowType shadowType, bool screenSpace, bool soft);
// Clears every shadow keyword and sets SHADOWS_OFF.
void SetNoShadowsKeywords(ShaderPassContext& context);

// No shadow map exists to resolve: null.
RenderTexture* ComputeScreenSpaceShadowMap(const Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                           ShadowType shadowType, ShaderPassContext& context);
// Uploads nothing: no cascades are ever rendered.
void SetCascadedShadowShaderParams(const Matrix4x4f* matrices, int cascadeCount, const float* splitDistances,
                                   const Vector4f* splitSpheres, const Vector2f& texelSize, ShaderPassContext& context);

// A rendered shadow map and its cascades, as cached per camera.
struct ShadowCachingData
{
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f cascadeMatrices[4];
    int cascadeCount = 0;
    Vector4f splitSpheres[4];
    float splitRadii[4] = { 0.0F, 0.0F, 0.0F, 0.0F };
    float splitDistances[5] = { 0.0F, 0.0F, 0.0F, 0.0F, 0.0F };
};

// A camera's shadow maps by light; nothing is ever stored.
struct ShadowMapCache
{
};
ShadowMapCache* CreateShadowMapCache();
void DestroyShadowMapCache(ShadowMapCache* cache);
void ClearShadowMapCache(ShadowMapCache* cache);
ShadowCachingData* FindShadowMapInCache(ShadowMapCache* cache, uint64_t key);
void StoreShadowMapInCache(ShadowMapCache* cache, const ShadowCachingData& data, uint64_t key);

// The shadow-map jobs of one light; PrepareShadowMaps never starts any.
struct ShadowMapJobHeader
{
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = { 0.0F, 0.0F, 0.0F, 0.0F, 0.0F };
    Vector4f splitSpheres[4];
    int cascadeCount = 0;
    int refCount = 1;
    // Drops one reference; the last frees the header.
    void Release();
};
ShadowMapJobHeader* PrepareShadowMaps(const void* cullResults, const ActiveLight& light, const AABB& receiverBounds);
RenderTexture* RenderShadowMaps(ShadowMapJobHeader* header, ShaderPassContext& context);

// ---------------------------------------------------------------------------
// Reflection probes

// One probe's values in a sample; a new sample is all zero.
struct ReflectionSample
{
    struct Probe
    {
        Vector4f boxCenter = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        Vector4f boxExtents = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        Texture* cubemap = nullptr;
        Vector4f hdrDecode = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        Vector4f position = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    };
    Probe probes[2];
    float blend = 0.0F;
};

// A reflection probe as a render node stores it; none exists.
struct ReflectionProbe
{
    int64_t probeValue = -1;
    int32_t index = -1;
    float blendDistance = 0.0F;
    bool boxProjection = false;
    int importance = 0;

    Texture* GetTexture() const { return nullptr; }
    Vector4f CalculateHDRDecodeValues() const { return Vector4f(0.0F, 0.0F, 0.0F, 0.0F); }
    const AABB& GetGlobalAABB() const;
    Vector3f GetGlobalExtents() const { return Vector3f(0.0F, 0.0F, 0.0F); }
};

class ReflectionProbes
{
public:
    const dynamic_array<ReflectionProbe*>& GetProbes() const { return m_Probes; }
    Texture* GetDefaultTexture() const { return nullptr; }
    Vector4f CalculateHDRDecodeValuesForDefaultTexture() const { return Vector4f(0.0F, 0.0F, 0.0F, 0.0F); }
    const ReflectionSample& GetDefaultSample() const { return m_DefaultSample; }
    // After the off-screen cameras: nothing to update.
    void Update() {}
    // The render settings' default reflection: stored nowhere.
    void SetDefaultTexture(Texture*, float) {}

private:
    dynamic_array<ReflectionProbe*> m_Probes;
    ReflectionSample m_DefaultSample;
};
ReflectionProbes& GetReflectionProbes();

// The reflection probe a renderer samples at its anchor (or null) and world
// bounds: null.
ReflectionProbe* FindProbeFromAnchor(Transform* anchor, const AABB& worldBounds);
// The renderer's sample: the default sample.
void GetReflectionSample(const BaseRenderer& renderer, const AABB& bounds, const ReflectionSample& defaultSample, ReflectionSample& out);

// ---------------------------------------------------------------------------
// Light probes and ambient

// The light probes asset: no probes, no tetrahedra.
class LightProbes
{
public:
    struct LightProbeData
    {
        int GetNumProbes() const { return 0; }
        int GetNumTetrahedra() const { return 0; }
    };
    const LightProbeData& GetData() const { return m_Data; }

    // Probe index times the scale; with no probes the result is zero.
    void GetCombinedProbe(int probeIndex, float scale, SphericalHarmonicsL2& out) const;
    // Clears the result; without tetrahedra the index becomes -1.
    void GetInterpolatedLightProbe(const Vector3f& position, float scale, int& tetrahedronIndex, Vector4f& weights, float& t,
                                   SphericalHarmonicsL2& out) const;

private:
    LightProbeData m_Data;
};

// Whether the renderer is lit by light probes: false.
bool IsUsingLightProbesForRendering(const BaseRenderer& renderer, bool probesBakedWithTetrahedra, bool probesBaked);
// The object's ambient and light probe constants: the ambient probe.
void GetAmbientAndLightProbeSHConstants(const BaseRenderer& renderer, const SphericalHarmonicsL2& ambientProbe, bool probesBaked,
                                        SphericalHarmonicsL2& out);

