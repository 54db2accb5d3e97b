#pragma once
// One camera's cull: which renderers of the renderer scene and of the
// one-frame renderer lists it sees (each as a visible node with a copy of
// the renderer's transform info and its LOD fade), the lights it found, the
// parameters of the cull and the LOD state it used.
//
// CullScene runs on the main thread and spreads the work over jobs: the list
// culling of each renderer list in blocks, a combine step per list, and the
// visible-node pass; it joins them, runs the after-culling callbacks, the
// per-renderer-type callbacks and "OnWillRenderObject", then hands the
// lights over to light culling. Fences must be completed
// (SyncFenceCullResults) before the results are read or destroyed.

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/Culling/CullingOutput.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/PerObjectLightCulling.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobFence.h"

class Camera;
class Shader;

namespace Umbra
{
    class Tome;
}

struct VisibleNode : TransformInfo
{
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0F;  // 0 unless LOD-controlled
    // Set by per-object light culling when the renderer's list holds an
    // off-screen light.
    bool hasOffScreenLights = false;
};

struct ShaderReplaceData
{
    Shader* replacementShader = nullptr;
    int replacementTagID = -1;
};

class CullResults
{
public:
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // With occlusion data: the static visible list with room for its objects
    // and the cull's visibility data writing into it.
    void Init(const Umbra::Tome* umbraTome);
    // The other output lists (and the static one unless Init made it).
    void InitDynamic(const RendererCullData* rendererLists);

    JobFence occlusionBufferIsReady;
    JobFence sceneCullingOutputIsReady;
    CullingOutput sceneCullingOutput;
    JobFence nodesHaveBeenPrepared;
    dynamic_array<VisibleNode> nodes;
    dynamic_array<BaseRenderer*> renderersWithWillRenderObject;
    // Beside each of those: the renderer scene's node it came from (null for
    // the one-frame renderers), so that a renderer an earlier message
    // removed from the scene is not sent the message.
    dynamic_array<const SceneNode*> willRenderObjectNodes;
    dynamic_array<BaseRenderer*> rendererCallbackLists[kGlobalCallbackRendererTypeCount];
    // Holds a reference on each light's record until the results go.
    ActiveLights activeLights;
    JobFence perObjectLightsFence;
    dynamic_array<CulledLight> culledLights;
    dynamic_array<uint32_t> perNodeLightOffsets;
    dynamic_array<ShadowedLight> shadowedLights;
    SceneCullingParameters sceneCullParameters;
    dynamic_array<LODDataArray> lodDataArrays;
    dynamic_array<SceneNode> extraNodes;
    dynamic_array<AABB> extraBounds;
    // The camera's cull points it at the record below when it culls lights;
    // tests may point it elsewhere.
    ShadowCullData* shadowCullData = nullptr;
    ShadowCullData shadowCullDataStorage;
    JobFence combinedDynamicVisibleListFence;
    int combinedDynamicVisibleCount = 0;
    dynamic_array<int> combinedDynamicVisibleList;
    dynamic_array<Vector3f> combinedDynamicVisiblePositions;
    ShaderReplaceData shaderReplaceData;
    bool isCulled = false;
};

// Completes the fences that may still run after CullScene returned.
void SyncFenceCullResults(CullResults& results);

// The whole cull of one camera into `results`; the parameters are the
// results' own or a copy that lives until the cull returns.
void CullScene(SceneCullingParameters& parameters, Camera& camera, CullResults& results);

// The camera's light culling into the results' active and shadowed lights
// (CullScene's light step; the results' shadow cull data must be set): the
// lights of the light manager, the frustum jobs of the local lights after the
// occlusion fence, and the shadowed lights.
void CullLights(const SceneCullingParameters& parameters, CullResults& results);

// The static occlusion query into `fence`.
void CullStaticSceneWithUmbra(JobFence& fence, const SceneCullingParameters& parameters, CullingOutput& output);
// The list culling of the five lists into one job set on `fence`.
void CullDynamicScene(JobFence& fence, const JobFence& dependsOn, const SceneCullingParameters& parameters, CullingOutput& output);
// Sends "OnWillRenderObject" to each renderer, with scene changes deferred,
// skipping one whose scene node (when given) no longer holds it.
void InvokeOnWillRenderObject(const dynamic_array<BaseRenderer*>& renderers, const dynamic_array<const SceneNode*>& nodes);
