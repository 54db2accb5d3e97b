#pragma once
// Shadow map preparation: for a shadowed light that a render loop needs the
// map of, PrepareShadowMaps fixes the cascade splits, gathers the light's
// culled casters as render nodes, picks the map's size and format within a
// video-memory budget and schedules PrepareShadowMapsJob, which selects each
// caster's shadow-caster passes and fits the light's view and projection per
// cascade (directional), cube face (point) or frustum (spot). Shadow map
// rendering draws from the finished header.
//
// Threads: PrepareShadowMaps on the main thread; the job on a worker, writing
// only its header. Readers complete the header's preparation fence first.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class CullResults;
class RenderTexture;
class Shader;
class SharedMaterialData;
struct ActiveLight;
struct CullingOutput;
struct SceneCullingParameters;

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

// One material of a caster that has a shadow-caster pass.
struct ShadowCasterPartData
{
    int subsetIndex = 0;
    int subShaderIndex = 0;
    Shader* shader = nullptr;
    SharedMaterialData* material = nullptr;  // the node queue holds the reference
};

// One caster with at least one part.
struct ShadowCasterData
{
    const AABB* worldAABB = nullptr;
    float lodFade = 0.0F;
    int nodeIndex = 0;
    uint32_t visibleCascades = 1;  // bit k: drawn into cascade k (or the current cube face)
    uint64_t partsStart = 0;
    uint64_t partsEnd = 0;
};

// Everything one light's shadow map is drawn from; created with one
// reference, freed (after its job) by the last Release. The device's
// asynchronous command that draws the map takes it as its argument.
class ShadowMapJobHeader : public GfxDeviceAsyncCommand::Arg
{
public:
    ShadowMapJobHeader(const CullResults* results, const ActiveLight& light, const MinMaxAABB& receiverBounds);
    // Waits for the preparation job, then frees the node queue and the records.
    ~ShadowMapJobHeader() override;

    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }

    const CullResults* cullResults;
    const ActiveLight* activeLight;
    ShadowCullData cullData;
    // A copy: the caller's bounds may not outlive the job.
    MinMaxAABB receiverBounds;
    int width = 0;
    int height = 0;
    bool cube = false;
    int resolutionShift = 0;
    int format = 3;  // RenderTextureFormat
    MinMaxAABB visibleCasterBounds;  // directional: casters that meet the camera's planes
    std::vector<ShadowCasterData> casters;
    std::vector<ShadowCasterPartData> parts;
    int lightType = 0;
    float lightRange = 0.0F;
    int shadowType = 0;
    float shadowBias = 0.0F;
    float shadowNormalBias = 0.0F;
    Vector3f lightPosition = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f lightDir = Vector3f(0.0F, 0.0F, 1.0F);
    RenderNodeQueue nodeQueue;
    Matrix4x4f worldToShadow[4];
    RenderTexture* shadowTexture = nullptr;
    uint32_t contextStateWord = 0;
    ShaderKeywordSet contextKeywords;
    ShaderPropertySheet contextProperties;
    JobFence prepareFence;
    ShadowCascadeInfo cascades[4];
    Vector4f splitSpheres[4];  // centre and squared radius
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    int cascadeColumns = 1;
    int cascadeRows = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int cascadesDone = 0;
    int cascadeCount = 1;
    Matrix4x4f cubeFaceViews[6];
    Matrix4x4f cubeFaceProjections[6];
    Vector3f cubeFaceDirections[6];
    Matrix4x4f spotView;
    Matrix4x4f spotProjection;
    float fieldOfView = 0.0F;
    float aspect = 1.0F;
};

// The light's header with its preparation job scheduled, or null when the
// light gets no shadow map now (no receivers, no casters, no usable format,
// too little video memory). Receiver bounds come grown by 0.01 on each side.
ShadowMapJobHeader* PrepareShadowMaps(const CullResults* results, const ActiveLight& light, const MinMaxAABB& receiverBounds);
// The job's body, behind the header's preparation fence.
void PrepareShadowMapsJob(void* header);
// The per-renderer-type culling callbacks, for the light's casters.
void SendCullingCallbacks(const CullingOutput& casters, const SceneCullingParameters& parameters);

// How many times PrepareShadowMaps was called (tests pin who asks).
int GetPrepareShadowMapsCount();
