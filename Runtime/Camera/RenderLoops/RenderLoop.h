#pragma once
// A camera's render loop: DoRenderLoop turns the visible nodes of a cull into
// two flat lists of RenderObjectData (one record per material slot of each
// visible renderer), opaque (queue at most 2500) and transparent (above), and
// draws them: the opaque list with the loop of the rendering path, the
// skybox, the opaque-stage image filters, the transparent list with the
// forward loop. The loop also keeps the camera's temporary render textures by
// BuiltinRenderTextureType until CleanupAfterRenderLoop gives them back.
//
// The object lists keep their storage from frame to frame, so a steady frame
// allocates nothing for them.
//
// What the camera sequence and the render manager do around the lists
// reaches the loop through RenderLoopCameraHooks, which they install; a hook
// left null does nothing.
//
// Threads: main thread. The concrete loops sort on jobs and join them before
// they draw.

#include <cstdint>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class CullResults;
class RenderTexture;
class Shader;
struct RenderLoop;
struct ShadowCullData;
struct ShadowMapCache;
struct ShaderPassContext;
struct ShaderReplaceData;
struct VisibleNode;
namespace Zuvev
{
    class Material;
}

// The render-queue boundary: queues up to this one are opaque.
enum { kQueueIndexMaxOpaque = 2500, kQueueIndexTransparentEnd = 5000 };
enum { kRenderLoopTempBufferCount = 15, kBuiltinRenderTextureCurrentActive = 1 };
// A sub-shader word whose low 15 bits are all ones: no sub-shader chosen yet.
enum { kSubShaderIndexUnset = 0x7FFF, kSubShaderOddNegativeScaleBit = 0x8000 };

// One material slot of one visible renderer.
struct RenderObjectData
{
    Zuvev::Material* material;
    int16_t queueIndex;
    uint16_t subsetIndex;
    uint16_t subShaderIndex;  // see kSubShaderIndexUnset, kSubShaderOddNegativeScaleBit
    uint16_t sourceMaterialIndex;
    LightmapIndices lightmapIndices;
    int32_t staticBatchIndex;  // 0 when not statically batched
    // Negative squared distance to the camera, or the view-space z of the
    // bounds centre with orthographic sorting, less the renderer's fudge.
    float distance;
    float distanceAlongView;  // view depth of the bounds centre, positive in front
    VisibleNode* visibleNode;
    Shader* shader;  // the replacement shader when one is set
    uint16_t distanceSortPriority;
    uint32_t globalLayeringData;
};

typedef dynamic_array<RenderObjectData> RenderObjectDataContainer;

// Sort keys the loops share: both lightmap indices as one unsigned word, and
// the coarse front-to-back bucket of a sorting distance (the top 8 bits of
// its float pattern: sign and upper exponent).
inline uint32_t LightmapSortKey(const LightmapIndices& indices)
{
    uint32_t key;
    std::memcpy(&key, &indices, sizeof(key));
    return key;
}
inline uint32_t DistanceSortBucket(float distance)
{
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    return bits >> 24;
}

// What every concrete loop receives: the leading part of RenderLoop.
struct RenderLoopContext
{
    Camera* m_Camera = nullptr;
    const CullResults* m_CullResults = nullptr;  // only inside DoRenderLoop
    const ShadowCullData* m_ShadowCullData = nullptr;
    ShadowMapCache* m_ShadowMapCache = nullptr;
    Matrix4x4f m_CurCameraMatrix;  // world to camera
    Rectf m_CameraViewport;
    Vector3f m_CurCameraPos = Vector3f(0.0F, 0.0F, 0.0F);
    bool m_SortOrthographic = false;
    bool m_DontRenderRenderables = false;
    bool m_HasReplacementShader = false;
    int m_RenderQueueStart = 0;
    int m_RenderQueueEnd = 0;
    RenderLoop* m_RenderLoop = nullptr;
};

struct RenderLoop : RenderLoopContext
{
    explicit RenderLoop(Camera& camera);

    // From the camera: matrix, rectangle, position and the sorting mode;
    // empties both lists and the temporary slots (without releasing them).
    void PrepareFrame(bool dontRenderRenderables, bool hasReplacementShader);

    RenderObjectDataContainer m_Objects[2];  // opaque, transparent
    RenderTexture* m_TempBuffers[kRenderLoopTempBufferCount] = {};
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);

// Renders one culled camera by rendering path (2 legacy deferred lighting, 3
// deferred shading; the objects those loops cannot draw go to the forward loop).
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool dontRenderRenderables);

// Fills the two lists from the cull results, as DoRenderLoop's first step.
void BuildRenderObjectLists(RenderLoop& loop, const CullResults& results);

// Types 0 to 14 only; a texture already in the slot is overwritten, not released.
void AddRenderLoopTempBuffer(RenderLoop& loop, int type, RenderTexture* texture);
// Type 1 answers the device's active render target; other types their slot.
RenderTexture* GetRenderLoopTempBuffer(RenderLoop& loop, int type);
// Gives every slot's texture back to the temporary pool and clears the
// shader runtime's grab textures of the frame.
void CleanupAfterRenderLoop(RenderLoop& loop);

// Draws the opaque objects a deferred loop left, with the forward loop
// (batching off, no clear, the camera's set-up flag 128 after shadows), then
// adds them to the loop's depth textures.
void RenderRemainingObjectsThatCantHandleDeferred(int renderingPath, RenderLoop& loop, CullResults& results, bool depthWasCopied,
                                                  RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, RenderObjectDataContainer& objects);
// Adds the objects to a deferred loop's depth texture (unless skipDepth; the
// camera wants depth and the device renders depth with a stencil surface)
// and depth-normals texture (the camera wants them and the built-in shader
// exists), setting the camera up again after each. Nothing without a depth
// texture or objects.
void UpdateCameraDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, const RenderObjectDataContainer& objects,
                               const ShaderReplaceData& replaceData, bool depthWasCopied, bool skipDepth, bool depthStage, ShaderPassContext& passContext);

// What the camera sequence and the render manager do for the loop.
struct RenderLoopCameraHooks
{
    // Clears the camera's target without the skybox (the first opaque draw).
    void (*clearNoSkybox)(Camera& camera) = nullptr;
    void (*renderSkybox)(Camera& camera) = nullptr;
    // Sets the camera's matrices, viewport and target up again after shadow maps.
    void (*setupRender)(Camera& camera, ShaderPassContext& context, int renderFlags) = nullptr;
    // One stage of the camera's image filters (opaqueOnly: after the opaque objects).
    void (*renderImageFilters)(RenderLoop& loop, RenderTexture* target, bool opaqueOnly) = nullptr;
    // Draws, in queue order, the camera renderables whose queue lies in
    // [firstQueue, lastQueue] (both inclusive) and have not been drawn yet by
    // this call's loop: the loop asks in ascending, non-overlapping ranges.
    void (*drawCameraRenderables)(int firstQueue, int lastQueue, const CullResults& results, ShaderPassContext& context) = nullptr;
};
void SetRenderLoopCameraHooks(const RenderLoopCameraHooks& hooks);
const RenderLoopCameraHooks& GetRenderLoopCameraHooks();

// Restores the device's wireframe mode when it goes out of scope.
class SetAndRestoreWireframeMode
{
public:
    SetAndRestoreWireframeMode();
    ~SetAndRestoreWireframeMode();
    SetAndRestoreWireframeMode(const SetAndRestoreWireframeMode&) = delete;
    SetAndRestoreWireframeMode& operator=(const SetAndRestoreWireframeMode&) = delete;

private:
    bool m_Wireframe;
};
