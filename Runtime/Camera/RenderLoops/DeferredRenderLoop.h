#pragma once
// The deferred shading loop (rendering path 3): every object whose shader
// has a deferred sub-shader is drawn into a G-buffer of four colour targets
// with the camera target's depth and the deferred stencil layout; reflection
// probes are added into the emission target (RT3), every visible light is
// accumulated into it, and without HDR a final pass composes it into the
// camera's target (with HDR the target is RT3 itself). Objects that cannot
// be drawn deferred are left to the forward loop. The G-buffer is published
// as "_CameraGBufferTexture0" to "_CameraGBufferTexture3".
//
// Threads: main thread; the sort runs on jobs and is joined before drawing.

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

class RenderTexture;

enum { kGBufferCount = 4, kBuiltinRenderTextureGBuffer0 = 10, kBuiltinRenderTextureReflections = 14 };

// Draws the opaque objects; forwardObjects receives those the loop cannot
// draw (all of them when there is no deferred shader).
void DoDeferredRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, RenderObjectDataContainer& forwardObjects,
                          RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, const ActiveLights& lights, bool& depthWasCopied);

// Probes in drawing order: smaller importance first, then larger extents
// (later probes are drawn over earlier ones). A null probe counts as
// importance 1 and no extents.
struct ReflProbeSorter
{
    bool operator()(const ReflectionProbe* a, const ReflectionProbe* b) const;
};

class DeferredRenderLoop
{
public:
    DeferredRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects) : m_Context(context), m_Objects(objects) {}

    void RenderGBuffer(RenderTexture* target, const LightingLayers& layers, RenderObjectDataContainer& forwardObjects, bool& forwardShadowReceivers,
                       MinMaxAABB& receiverBounds, RenderTexture* gbuffer[kGBufferCount], bool hdr, bool reflections);
    void RenderReflections(RenderTexture* target, RenderTexture*& reflections);
    void AddReflectionsToEmission(RenderTexture* reflections, RenderTexture* rt3, bool hdr);
    void RenderLighting(ActiveLightingContext& lights, RenderTexture* target, RenderTexture* gbuffer[kGBufferCount], const Vector4f& fade,
                        const LightingLayers& layers, bool forwardShadowReceivers, bool hdr);
    void RenderFinalPass(RenderTexture* target, RenderTexture* rt3);

private:
    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
};

// The deferred light material (shader settings type 0) and the reflections
// material (type 1); null until made.
Zuvev::Material* GetDeferredLightMaterial();
Zuvev::Material* GetDeferredReflectionsMaterial();
// Destroys both materials (the runtime clean-up).
void CleanupDeferredRenderLoop(void* userData);
