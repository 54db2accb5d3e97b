#include "Runtime/Camera/LightingStandIn.h"

#include <cstring>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // The shadow keywords' fixed places among the built-in keywords.
    enum
    {
        kShadowsOff = 5,
        kShadowsDepth = 6,
        kShadowsScreen = 7,
        kShadowsCube = 8,
        kShadowsSoft = 9,
        kShadowsSplitSpheres = 10,
        kShadowsNative = 11,
        kShadowsSingleCascade = 12,
    };

    // What the quality level and graphics settings would answer: every
    // default quality level fits directional shadows stably, and screen-space
    // shadows are off.
    constexpr int kShadowProjectionStableFit = 1;
    constexpr int kShadowProjection = kShadowProjectionStableFit;
    constexpr bool kUseScreenSpaceShadows = false;
}

int CullDirectionalShadowCasters(ActiveLights&, int shadowedLightCount, const ShadowCullData&) { return shadowedLightCount; }

void CullLocalLightShadowCasters(ActiveLights&, int, bool, const ShadowCullData&) {}

bool ShouldUseShadows(bool) { return false; }
bool GetSoftShadowsEnabled() { return false; }

void SetShadowsKeywords(ShaderPassContext& context, LightType lightType, ShadowType shadowType, bool screenSpace, bool soft)
{
    ShaderKeywordSet& keywords = context.m_Keywords;
    keywords.Disable(kShadowsSoft);
    if (shadowType == kShadowSoft && soft)
        keywords.Enable(kShadowsSoft);
    if (lightType == kLightDirectional && shadowType != kShadowNone && kShadowProjection == kShadowProjectionStableFit)
        keywords.Enable(kShadowsSplitSpheres);
    else
        keywords.Disable(kShadowsSplitSpheres);
    for (int keyword : { kShadowsOff, kShadowsDepth, kShadowsScreen, kShadowsCube, kShadowsNative })
        keywords.Disable(keyword);
    const bool nativeDepthCompare = GetGraphicsCaps().hasNativeShadowMap;
    if (screenSpace)
    {
        keywords.Enable(kShadowsScreen);
        if (nativeDepthCompare && !kUseScreenSpaceShadows)
            keywords.Enable(kShadowsNative);
    }
    else if (lightType == kLightPoint)
        keywords.Enable(kShadowsCube);
    else
    {
        keywords.Enable(kShadowsDepth);
        if (nativeDepthCompare)
            keywords.Enable(kShadowsNative);
    }
}

void SetNoShadowsKeywords(ShaderPassContext& context)
{
    for (int keyword = kShadowsOff; keyword <= kShadowsSingleCascade; ++keyword)
        context.m_Keywords.Disable(keyword);
    context.m_Keywords.Enable(kShadowsOff);
}

RenderTexture* ComputeScreenSpaceShadowMap(const Camera&, const SharedLightData&, RenderTexture*, ShadowType, ShaderPassContext&)
{
    return nullptr;
}

void SetCascadedShadowShaderParams(const Matrix4x4f*, int, const float*, const Vector4f*, const Vector2f&, ShaderPassContext&) {}

ShadowMapCache* CreateShadowMapCache() { return new ShadowMapCache(); }
void DestroyShadowMapCache(ShadowMapCache* cache) { delete cache; }
void ClearShadowMapCache(ShadowMapCache*) {}
ShadowCachingData* FindShadowMapInCache(ShadowMapCache*, uint64_t) { return nullptr; }
void StoreShadowMapInCache(ShadowMapCache*, const ShadowCachingData&, uint64_t) {}

void ShadowMapJobHeader::Release()
{
    if (--refCount == 0)
        delete this;
}

ShadowMapJobHeader* PrepareShadowMaps(const void*, const ActiveLight&, const AABB&) { return nullptr; }
RenderTexture* RenderShadowMaps(ShadowMapJobHeader*, ShaderPassContext&) { return nullptr; }

const AABB& ReflectionProbe::GetGlobalAABB() const { return AABB::zero; }

ReflectionProbes& GetReflectionProbes()
{
    static ReflectionProbes s_Probes;
    return s_Probes;
}

ReflectionProbe* FindProbeFromAnchor(Transform*, const AABB&) { return nullptr; }

void GetReflectionSample(const BaseRenderer&, const AABB&, const ReflectionSample& defaultSample, ReflectionSample& out)
{
    out = defaultSample;
}

void LightProbes::GetCombinedProbe(int, float, SphericalHarmonicsL2& out) const { out.SetZero(); }

void LightProbes::GetInterpolatedLightProbe(const Vector3f&, float, int& tetrahedronIndex, Vector4f& weights, float& t,
                                            SphericalHarmonicsL2& out) const
{
    out.SetZero();
    tetrahedronIndex = -1;
    weights = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    t = 0.0F;
}

bool IsUsingLightProbesForRendering(const BaseRenderer&, bool, bool) { return false; }

void GetAmbientAndLightProbeSHConstants(const BaseRenderer&, const SphericalHarmonicsL2& ambientProbe, bool, SphericalHarmonicsL2& out)
{
    out = ambientProbe;
}
