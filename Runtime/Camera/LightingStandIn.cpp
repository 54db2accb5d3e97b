#include "Runtime/Camera/LightingStandIn.h"

#include "Runtime/Geometry/AABB.h"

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

void Skybox::RenderSkybox(Zuvev::Material*, const Camera&) {}

FlareManager& GetFlareManager()
{
    static FlareManager s_Manager;
    return s_Manager;
}

void InitializeHaloManager() {}
void CleanupHaloManager() {}
