#pragma once
// What the two deferred loops share: the mapping of excluded layers to the
// four low stencil bits (LightingLayers), the lights of a camera with their
// shadow maps (ActiveLightingContext), one light drawn into the light
// accumulation target (as a full-screen quad or as a light volume, with
// stencil marking of the volume), cookies, the depth resolve, the depth of
// forward-only objects and the depth-normals texture.
//
// Stencil layout of the deferred targets: bit 7 every deferred pixel, bit 6
// neither light probes nor a lightmap, bit 5 beyond the shadow distance,
// bit 4 light-volume marks, bits 0 to 3 one per excluded layer.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Mesh;
class RenderTexture;
struct ChannelAssigns;
struct DeviceStencilState;
namespace Zuvev
{
    class Material;
}

// The shader property names the deferred loops set, made on first use.
struct DeferredPropertyNames
{
    DadedoRoz::FastPropertyName lightTexture0{ "_LightTexture0" };
    DadedoRoz::FastPropertyName lightTextureB0{ "_LightTextureB0" };
    DadedoRoz::FastPropertyName lightAsQuad{ "_LightAsQuad" };
    DadedoRoz::FastPropertyName lightPos{ "_LightPos" };
    DadedoRoz::FastPropertyName lightDir{ "_LightDir" };
    DadedoRoz::FastPropertyName lightColor{ "_LightColor" };
    DadedoRoz::FastPropertyName lightBuffer{ "_LightBuffer" };
    DadedoRoz::FastPropertyName srcBlend{ "_SrcBlend" };
    DadedoRoz::FastPropertyName dstBlend{ "_DstBlend" };
    DadedoRoz::FastPropertyName shadowMapTexture{ "_ShadowMapTexture" };
    DadedoRoz::FastPropertyName stencilNonBackground{ "_StencilNonBackground" };
    DadedoRoz::FastPropertyName cameraDepth{ "_CameraDepthTexture" };
    DadedoRoz::FastPropertyName lastCameraDepth{ "_LastCameraDepthTexture" };
    DadedoRoz::FastPropertyName cameraNormals{ "_CameraNormalsTexture" };
    DadedoRoz::FastPropertyName lastCameraNormals{ "_LastCameraNormalsTexture" };
    DadedoRoz::FastPropertyName cameraReflections{ "_CameraReflectionsTexture" };
    DadedoRoz::FastPropertyName depthNormals{ "_CameraDepthNormalsTexture" };
    DadedoRoz::FastPropertyName lastDepthNormals{ "_LastCameraDepthNormalsTexture" };
    DadedoRoz::FastPropertyName gbuffer[4] = { DadedoRoz::FastPropertyName("_CameraGBufferTexture0"), DadedoRoz::FastPropertyName("_CameraGBufferTexture1"),
                                               DadedoRoz::FastPropertyName("_CameraGBufferTexture2"), DadedoRoz::FastPropertyName("_CameraGBufferTexture3") };
};
const DeferredPropertyNames& GetDeferredPropertyNames();

// Stencil bits of the deferred layout.
enum
{
    kStencilBitDeferred = 0x80,
    kStencilBitNoLightmap = 0x40,
    kStencilBitBeyondShadowDistance = 0x20,
    kStencilBitLightVolume = 0x10,
    kStencilLayerSlotCount = 4,
};

// The layers some light excludes; the first four (from bit 0 up) get the
// stencil bits 3, 2, 1 and 0, the others none.
struct LightingLayers
{
    explicit LightingLayers(uint32_t mask);

    uint32_t mask;
    int slots[32];  // -1: no stencil bit
    int count;      // set bits of the mask (may exceed four)
};

// The layers some registered light does not light (0 without lights; a
// culling mask of 0 counts as every layer).
uint32_t CalculateLightingLayers();
// The stencil bits of the layers the light does not light (0 for a light of
// every layer).
uint32_t LightMask(uint32_t cullingMask, const LightingLayers& layers);

struct LightingContext
{
    const ActiveLight* light = nullptr;
    ShadowMapJobHeader* shadowJob = nullptr;
    ShadowCachingData* cachedShadows = nullptr;
};

struct ActiveLightingContext
{
    int count = 0;
    LightingContext* lights = nullptr;
    LightingContext mainLight;
};

void SetupLightContext(LightingContext& context, const ActiveLight& light, const CullResults* results, ShadowMapCache* cache,
                       const MinMaxAABB& bounds);
// The visible lights other than the main one in order, then the main light.
void SetupActiveLightsContext(ActiveLightingContext& context, const ActiveLights& lights, const CullResults* results, ShadowMapCache* cache,
                              const MinMaxAABB& bounds);
// Releases the shadow jobs and the array.
void CleanupActiveLightsContext(ActiveLightingContext& context);

// Applies pass 0 of the default material and the states that flip bit 4
// where a drawn light volume lies behind the scene: no colour writes, no
// culling, depth less-or-equal without writes, stencil write mask 0x10
// (invert on depth fail), not-equal against the mask when it is not 0.
const ChannelAssigns* SetRenderStateForStencilMarking(GfxDevice& device, ShaderPassContext& context, uint32_t mask, int reference);

// A viewport-space quad (x0..x1, y0..y1) at camera depth z, each corner
// carrying its camera-space point as the normal.
void RenderFullScreenQuad(RenderLoopContext& context, const ChannelAssigns& channels, float x0, float x1, float y0, float y1, float z);
// A point light's sphere, a spot light's pyramid, or the light's screen
// rectangle as a quad (directional and area lights, or asQuad).
void RenderLightGeom(RenderLoopContext& context, const ActiveLight& light, const Vector3f& position, const Matrix4x4f& localToWorld,
                     bool asQuad, const ChannelAssigns& channels);

// The built-in light volume meshes ("icosahedron.fbx", "icosphere.fbx",
// "pyramid.fbx"), resolved on first use; null while missing.
void InitLightMeshes();
Mesh* GetLightMeshIcosahedron();
Mesh* GetLightMeshIcosphere();
Mesh* GetLightMeshPyramid();

// "_LightTexture0" of the material: the light's cookie, else the render
// settings' default spot cookie (fetched once).
Texture* AssignCookieToMaterial(const SharedLightData& light, Zuvev::Material& material);

// On OpenGL ES 3 and desktop core OpenGL: copies the depth into a "Deferred
// Depth" temporary (type 5), which becomes the depth texture.
void ResolveDepthIntoTextureIfNeeded(GfxDevice& device, RenderLoop& loop, DepthBufferFormat depthFormat, RenderTexture*& depthTexture,
                                     TextureID& depthTextureID, bool& depthWasCopied);

// The depth of the forward objects: all of them when the camera wants a depth
// texture, else those that receive shadows and have a forward sub-shader.
// Answers the objects drawn.
int RenderForwardObjectsIntoDepth(RenderLoopContext& context, RenderTexture* target, const RenderObjectDataContainer* objects,
                                  RenderSurfaceHandle color, RenderSurfaceHandle depth, bool depthTextureWanted);

// "Camera DepthNormals" (type 4) combined from the depth and normals by
// "Hidden/Internal-CombineDepthNormals"; null without the shader.
RenderTexture* CombineDepthNormalsTexture(RenderLoopContext& context, const RenderObjectDataContainer& objects);

// What a deferred loop hands the light pass of one light.
struct DeferredLightPass
{
    Zuvev::Material* material = nullptr;
    int shadowQuality = 0;
    const DeviceStencilState* noStencil = nullptr;
    Matrix4x4f savedView;
    Matrix4x4f savedProjection;
    Vector4f fade = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    const LightingLayers* layers = nullptr;
    bool forwardShadowReceivers = false;
    bool hdr = false;
    // Deferred shading blends through "_SrcBlend" and "_DstBlend" and pass 0;
    // the pre-pass loop uses its shader's pass 1 with HDR, 0 without.
    bool prePass = false;
    RenderTexture* target = nullptr;
};

// Draws one light into the light target (the active colour surface the loop
// set up: RT3 or the light buffer, with the target's depth). lightTarget is
// made active again when the shadow step changed the surfaces.
void RenderLightDeferred(RenderLoopContext& context, const LightingContext& light, const DeferredLightPass& pass, RenderTexture* lightTarget);

// Shared by the loops: the objects' sort keys and the stencil value of one
// deferred object.
struct RenderDeferredObjectSorter
{
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const;
    bool distanceBucket;
    bool priorityTieBreak = false;  // the pre-pass order: equal distances by priority, greater first
};
// Opaque sort mode 1, or mode 0 without hidden-surface removal.
bool DeferredSortsByDistance(const Camera* camera);
// Within the shadow distance (or the bounds reach into it).
bool IsDeferredObjectWithinShadowRange(const RenderLoopContext& context, const RenderObjectData& object);
int DeferredStencilValue(const RenderObjectData& object, bool lightProbes, bool within, const LightingLayers& layers);
// The G-buffer and base-pass stencil state (read 0xFF, write 0xEF, always, replace).
const DeviceStencilState* CreateGBufferStencilState(GfxDevice& device);
const DeviceStencilState* CreateNoStencilState(GfxDevice& device);
// The flat ambient colour, linearised in linear colour space.
Vector4f DeferredAmbientColor();
// Grows a non-empty bounds by 0.01 on every side.
void GrowNonEmptyBounds(MinMaxAABB& bounds);
// Executes one of the camera's events.
void ExecuteCameraEvent(RenderLoopContext& context, int event);
// Forgets the light meshes and the spot cookie and destroys the combine
// material (the runtime clean-up).
void CleanupDeferredLighting(void* userData);
// Index of a built-in vector or matrix by name (-1 when unknown).
int BuiltinVectorIndex(const char* name);
int BuiltinMatrixIndex(const char* name);

// A stencil state alike on both faces.
GfxStencilState StencilBothFaces(bool enable, uint8_t readMask, uint8_t writeMask, uint8_t func, uint8_t pass, uint8_t fail, uint8_t zfail);

// The object walk of the G-buffer pass and the pre-pass base pass, between
// the camera's events 4 and 5 with the camera's view matrix: each
// object's sub-shader for the render path (none: the object goes to the
// forward list, growing the receiver bounds when it receives shadows), its
// passes of the light mode drawn with the deferred stencil values.
struct DeferredObjectPass
{
    int renderPath = 4;
    int lightMode = 10;
    bool lightmapsAndSH = true;  // lightmaps and SH constants (not in the pre-pass base pass)
    bool dynamicBatching = true;
    // Deferred reflections: every object gets the black-cube sample once.
    bool fixedReflections = false;
    const DeviceStencilState* stencil = nullptr;
};
void RenderDeferredObjects(RenderLoopContext& context, RenderObjectDataContainer& objects, const LightingLayers& layers,
                           RenderObjectDataContainer& forwardObjects, bool& forwardShadowReceivers, MinMaxAABB& receiverBounds,
                           const DeferredObjectPass& pass);
// The sub-shader of a record for the render path: its own when chosen, else
// the shader's for the path (-1 when it has none).
int DeferredSubShaderIndex(const RenderObjectData& object, int renderPath);

// A temporary of the loops: named, point-filtered and created (null when the
// pool has none); a width or height of -1 is the camera's.
RenderTexture* TakeDeferredTemporary(int width, int height, DepthBufferFormat depth, int colorFormat, unsigned flags, int readWrite,
                                     const char* name);
// The texture's colour surface with the depth surface as the target.
void ActivateColorWithDepth(RenderTexture* texture, RenderSurfaceHandle depth, unsigned flags);
// The target's depth surface (the back buffer's for null).
RenderSurfaceHandle TargetDepthSurface(RenderTexture* target);
