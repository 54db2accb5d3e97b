#pragma once
// The legacy deferred lighting loop (rendering path 2): a base pass writes a
// normals-and-specular buffer with the target's depth and the deferred
// stencil layout, every active light is accumulated into a light buffer
// made by the first light (white without HDR, black with HDR), and a final
// pass draws every object again with its "PREPASSFINAL" passes reading the
// light buffer. Objects without a pre-pass sub-shader are left to the
// forward loop. The base and final passes never batch dynamically.
//
// Threads: main thread; the sort runs on jobs and is joined before drawing.

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

class RenderTexture;

// Draws the opaque objects; forwardObjects receives those the loop cannot
// draw. depthTexture is what later depth passes read; depthNormalsTexture is
// set when the camera asks for depth-normals.
void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, RenderObjectDataContainer& forwardObjects,
                         RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, const ActiveLights& lights, bool& depthWasCopied);

// The pre-pass light material (null until the legacy deferred shader is used).
Zuvev::Material* GetPrePassLightMaterial();
// Forgets the light material (the runtime clean-up).
void CleanupPrepassRenderLoop(void* userData);

class PrePassRenderLoop
{
public:
    PrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects) : m_Context(context), m_Objects(objects) {}

    RenderTexture* RenderBasePass(RenderTexture* target, const LightingLayers& layers, RenderObjectDataContainer& forwardObjects,
                                  bool& forwardShadowReceivers, MinMaxAABB& receiverBounds);
    void RenderLighting(ActiveLightingContext& lights, RenderTexture* target, TextureID depthTextureID, RenderTexture* normals,
                        RenderTexture*& lightBuffer, const Vector4f& fade, const LightingLayers& layers, bool forwardShadowReceivers);
    void RenderFinalPass(RenderTexture* target, RenderTexture* lightBuffer, bool hdr);
    // OpenGL ES 2.0: the objects' base passes into "Deferred BasePassDepth".
    RenderTexture* RenderBasePassDepth();

private:
    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
};
