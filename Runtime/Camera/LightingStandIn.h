#pragma once
// Stand-in for the skybox, flares and halos until they are built.
// The lights themselves, their culling, forward setup, shadows and probes are
// real (LightCulling.h, Culling/PerObjectLightCulling.h, ForwardLights.h,
// ShadowCasterCulling.h, ShadowMaps.h, Shadows.h, LightProbes.h,
// ReflectionProbes.h); here there is no skybox, halo or flare. The skybox
// (45) and flare layer (124) components and the flare asset (121)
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
