#pragma once
// Which lights can light a camera's picture: the active lights of one cull,
// directional lights first (the brightest at index 0 as the main light), then
// the local lights that touch the view, on screen before off screen, each with
// bounds, a screen rectangle, shadow and fade values and a counted reference
// to the light's shared record. The local lights are culled against the
// frustum in jobs of at least 16 lights.
//
// Threads: main thread, except the frustum jobs CullLocalLights schedules;
// they read the records and spheres and write only their block's entries.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Light;
class SharedLightData;
struct JobFence;
struct SceneCullingParameters;
struct ShadowCullData;
struct ShadowedLight;

// One light of one camera's cull.
struct ActiveLight
{
    // A counted reference: the cull results that own the list release it.
    const SharedLightData* light = nullptr;
    ShadowedLight* shadowedLight = nullptr;  // set by FindShadowCastingLights
    bool mayCastShadows = false;
    bool onScreen = false;  // only on-screen lights are given shadows
    int lightmapState = 0;  // GetLightmapState
    uint32_t cullingMask = 0;
    bool reachesNearPlane = false;  // local lights only
    bool reachesFarPlane = false;
    AABB bounds;
    Rectf screenRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);  // viewport units
    bool hasCookie = false;
    int renderMode = 0;
    int type = 0;
    int localIndex = -1;  // into the camera's local-light arrays
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
    float range = 0.0F;
    float luminance = 0.0F;  // intensity x (0.3 R + 0.59 G + 0.11 B)
    bool offScreen = false;  // came from the off-screen group
    float fade = 1.0F;       // the off-screen weight, 1 otherwise
};

// The active lights of one camera, in five consecutive groups: directional,
// on-screen spot, on-screen point, off-screen spot, off-screen point; the
// counts partition the array.
struct ActiveLights
{
    dynamic_array<ActiveLight> lights;
    bool hasMainLight = false;  // a directional light stands at index 0 as main light
    uint32_t numDirLights = 0;
    uint32_t numOnScreenSpotLights = 0;
    uint32_t numOnScreenPointLights = 0;
    uint32_t numOffScreenSpotLights = 0;
    uint32_t numOffScreenPointLights = 0;
    bool hasShadowedDirLight = false;
    // Of the local lights found: position and radius.
    dynamic_array<Vector4f> localLightSpheres;

    void ClearCounts()
    {
        numDirLights = numOnScreenSpotLights = numOnScreenPointLights = numOffScreenSpotLights = numOffScreenPointLights = 0;
    }
    uint32_t NumOnScreenLocalLights() const { return numOnScreenSpotLights + numOnScreenPointLights; }
    uint32_t NumOffScreenLocalLights() const { return numOffScreenSpotLights + numOffScreenPointLights; }
};

// Releases the reference of every record and empties the list.
void ReleaseActiveLights(ActiveLights& lights);

// 0 not baked; 1 baked with lightmapping 1 (realtime only); 2 baked otherwise,
// and always for area lights.
int GetLightmapState(const SharedLightData& light);

// False for area lights, baked lights whose lightmapping is not 1, lights
// sharing no layer with the mask and intensities below 0.001; otherwise
// whether the light's range and angle let it render.
bool IsValidRenderingLight(const SharedLightData& light, uint32_t cullingMask);

// The index of the brightest directional light of the array: the key is
// intensity x (0.3 R + 0.59 G + 0.11 B), x 16 when shadowed; not-important
// lights never qualify; the earliest wins ties. -1 when none qualifies.
int GetBrightestDirectionalLightIndex(const SharedLightData* const* lights, int count);

// The brightest directional light of the light manager's list (only the
// valid ones when onlyValid), or null.
Light* FindBrightestDirectionalLight(bool onlyValid);

// --- the steps of a camera's light culling, in order -------------------------

// Walks the light manager's list: the valid directional lights, and the spot
// and point lights with their spheres (range, or range / cos(half angle) for
// spots) and shadow flags. Area and unknown types log "Unsupported light
// type" and are skipped. The arrays are cleared first.
void FindActiveLights(dynamic_array<const SharedLightData*>& directionalLights, dynamic_array<const SharedLightData*>& localLights,
                      dynamic_array<Vector4f>& localLightSpheres, dynamic_array<uint8_t>& localLightShadowed, uint32_t cullingMask);

// Appends the directional lights, the brightest first as main light.
void AddDirectionalLights(const SharedLightData* const* lights, int count, ActiveLights& activeLights);

// A local light's screen rectangle as the frustum jobs found it.
struct LightScreenRecord
{
    Rectf rect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    bool valid = false;
};

// What the frustum jobs leave: the lights seen (by local index), those within
// one radius of the frustum with their weights, and per light the screen
// record. Sized by CullLocalLights; read after its fence completes.
struct LocalLightCullResults
{
    dynamic_array<int> visible;
    dynamic_array<int> offScreen;
    dynamic_array<float> offScreenWeights;
    dynamic_array<LightScreenRecord> screenRecords;

    LocalLightCullResults();
};

// How many frustum jobs CullLocalLights makes for the lights: blocks of at
// least 16.
int CalculateLocalLightCullingJobCount(int lightCount);

// Schedules the frustum jobs after dependsOn: blocks of at least 16 lights
// and a combine job. Does nothing without local lights. The arrays given
// must live until the fence completes.
void CullLocalLights(JobFence& fence, const JobFence& dependsOn, const SceneCullingParameters& parameters,
                     const dynamic_array<const SharedLightData*>& localLights, const dynamic_array<Vector4f>& spheres,
                     const ShadowCullData& cullData, LocalLightCullResults& out);

// The camera values local lights are measured against.
struct LocalLightCullingParameters
{
    Plane cameraPlane;  // normal: the view direction
    float nearClip = 0.0F;
    float farClip = 0.0F;
    float shadowDistance = 0.0F;
    bool shadowDistanceBeyondNear = false;
    uint32_t cullingMask = 0;
};
LocalLightCullingParameters MakeLocalLightCullingParameters(const ShadowCullData& cullData);

// Appends the culled local lights: on-screen spot, on-screen point, then the
// off-screen ones (a light seen but without a usable rectangle among them).
void AddActiveLocalLights(const ShadowCullData& cullData, const dynamic_array<const SharedLightData*>& localLights,
                          const dynamic_array<Vector4f>& spheres, const LocalLightCullResults& culled, ActiveLights& activeLights);

// --- one record --------------------------------------------------------------

// Takes a reference on the light.
void SetupActiveDirectionalLight(const SharedLightData& light, ActiveLight& out);
// Takes a reference on the light.
void SetupActiveLocalLight(const LocalLightCullingParameters& parameters, const ShadowCullData& cullData, const Vector4f& sphere,
                           const SharedLightData& light, bool onScreen, const Rectf& screenRect, float fade, int localIndex,
                           ActiveLight& out);

// The viewport rectangle a point or spot light covers, clipped at the near
// plane; false when it is empty (also for other types).
bool CalculateLightScreenBounds(const ShadowCullData& cullData, const SharedLightData& light, const Matrix4x4f& lightMatrix,
                                Rectf& out);
