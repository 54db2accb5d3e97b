#pragma once
// Stand-in for probes, the skybox, flares and halos until they are built.
// The lights themselves, their culling, forward setup and shadows are real
// (LightCulling.h, Culling/PerObjectLightCulling.h, ForwardLights.h,
// ShadowCasterCulling.h, ShadowMaps.h, Shadows.h); here there are no
// reflection or light probes, skybox, halo or flares: every probe query
// answers empty, false, null or zero. The skybox (45) and flare layer (124) components and the flare asset (121)
// stay unregistered; lights register no halo or flare.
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


// ---------------------------------------------------------------------------
// Skybox, flares and halos

// The skybox component (45), never registered: no camera has one.
class Skybox
{
public:
    Zuvev::Material* GetMaterial() const { return nullptr; }
    static void RenderSkybox(Zuvev::Material* material, const Camera& camera);
};

// The flare asset (121), never registered: no flare reference resolves.
class Flare : public Object
{
public:
    static int GetClassIDStatic() { return 121; }
};

class FlareManager
{
public:
    // No flares: draws nothing.
    void RenderFlares() {}
    // Registers nothing: every handle is 0 and updates change nothing.
    int AddFlare() { return 0; }
    void UpdateFlare(int, Flare*, const Vector3f&, bool, float, const ColorRGBAf&, float, uint32_t, uint32_t) {}
    void DeleteFlare(int) {}
};
FlareManager& GetFlareManager();

// No halos: none can be registered (AddHalo answers 0, which a light retries
// at its next set-up), updates and deletes change nothing.
class Light;
namespace HaloManager
{
    inline int AddHalo() { return 0; }
    inline void UpdateHalo(int, const Vector3f&, const ColorRGBA32&, float, uint32_t, const Light*) {}
    inline void DeleteHalo(int) {}
}

// No halos: registers no camera renderable.
void InitializeHaloManager();
void CleanupHaloManager();
