#pragma once
// What one cull works with: the planes, layer distances and LOD position of
// the view (CullingParameters), and for scene culling the five renderer lists,
// the LOD state of every LOD group manager and where the output goes
// (SceneCullingParameters). Filled by a camera (or a light's shadow set-up)
// on the main thread, then read by the culling jobs.

#include <cstdint>

#include "Runtime/Camera/Culling/CullingOutput.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct CullingOutput;
namespace Umbra
{
    class Tome;
    class Visibility;
}

enum
{
    kMaxCullingPlanes = 10,
    // Optimized planes come in groups of four (one vector per plane component).
    kMaxOptimizedCullingPlaneVectors = ((kMaxCullingPlanes + 3) / 4) * 4,
    kCullingLayerCount = 32,
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

// The LOD state a camera culls with, from one LOD group manager: per
// selection entry the levels shown (a 16-bit mask: a fade-out step uses the
// bit above the last level) and the cross-fade value. Entry 0 is "no group".
struct LODDataArray
{
    const uint16_t* masks = nullptr;
    const float* fades = nullptr;
    int count = 0;
};

struct CullingParameters
{
    bool isOrthographic = false;
    Vector3f lodPosition = Vector3f(0.0F, 0.0F, 0.0F);
    float lodFieldOfView = 0.0F;  // degrees
    float orthoSize = 0.0F;
    int cameraPixelHeight = 0;
    // Plane 4 is the near plane and plane 5 the far plane for a camera.
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    float layerFarCullDistances[kCullingLayerCount] = {};
    int layerCull = kLayerCullNone;  // LayerCullMode
    // Directional-light shadow caster culling only: the negated light direction.
    Vector3f lightDir = Vector3f(0.0F, 0.0F, 0.0F);
    // cullingPlanes rearranged by PrepareOptimizedPlanes; see SetCullingPlanes.
    Vector4f optimizedCullingPlanes[kMaxOptimizedCullingPlaneVectors];
    int optimizedCullingPlaneCount = 0;  // vectors used: cullingPlaneCount rounded up to 4
    Matrix4x4f worldToClipMatrix;
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
};

// Stores the planes (at most kMaxCullingPlanes) and their optimized layout.
void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int planeCount);

// Called by each list-culling job after the built-in tests: may shrink the list.
typedef void (*CullingFilterCallback)(const SceneNode* nodes, const AABB* bounds, IndexList& visible, void* userData);

struct SceneCullingParameters : CullingParameters
{
    RendererCullData renderers[kVisibleListCount];
    const LODDataArray* lodDataArrays = nullptr;  // indexed by SceneNode::lodIndexIndex
    bool forwardRendering = false;
    bool cullLights = false;
    int renderPath = 1;
    int cameraStereoUsage = 1;
    CullingOutput* cullingOutput = nullptr;
    const Umbra::Tome* umbraTome = nullptr;
    Umbra::Visibility* sceneVisibility = nullptr;
    void* customOcclusion = nullptr;
    int occlusionQueryValue = 0;
    // Whether the camera draws shadows this pass; without, no light gets casters.
    bool shadows = false;
    // The scene's lightmaps are in use: renderers with a lightmap index cast
    // no realtime shadow from lights baked into them.
    bool excludeLightmappedShadowCasters = false;
    CullingFilterCallback filterCallback = nullptr;
    void* filterCallbackUserData = nullptr;
};
