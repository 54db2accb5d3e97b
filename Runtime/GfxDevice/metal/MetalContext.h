#pragma once
// The Metal device's process-wide context and the frame functions the
// shell's frame entry points call. One frame: StartFrame (counter up, a
// command buffer, the back-buffer setup) -> BeginFrame (drawable surfaces
// refreshed once per counter value) -> draws -> PresentFrame (pass ended,
// the shell presents) -> PrepareEndFrame (the command buffer handed to the
// caller, who commits it).
//
// Threads: everything on the device's thread (the main thread), except the
// command buffer's completion handler, which stores g_SafeFrame on the
// layer's completion thread.

#include <atomic>
#include <cstdint>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

namespace metal
{
    extern mtl::Device* g_Device;              // retained, set at construction, given back at destruction
    extern mtl::CommandQueue* g_CommandQueue;  // the shell's, fetched at each StartFrameRendering
    extern mtl::CommandBuffer* g_CurrentCommandBuffer;  // retained; null between frames
    extern mtl::RenderCommandEncoder* g_CurrentEncoder; // retained; null when no pass is open
    // Incremented at each StartFrame.
    extern std::atomic<int32_t> g_FrameCounter;
    // The frame whose command buffer completed last: stored by the
    // completion thread (release), read by the device's thread (acquire).
    extern std::atomic<int32_t> g_SafeFrame;
    extern RenderSurfaceMetal g_BackBufferColorSurface;
    extern RenderSurfaceMetal g_BackBufferDepthSurface;

    // The descriptor classes, looked up by name once in the bundle the
    // shell opened (null for one it lacks).
    enum DescriptorClass
    {
        kClassDepthStencilDescriptor,
        kClassStencilDescriptor,
        kClassRenderPipelineDescriptor,
        kClassRenderPipelineColorAttachmentDescriptor,
        kClassRenderPassDescriptor,
        kClassRenderPassAttachmentDescriptor,
        kClassRenderPassColorAttachmentDescriptor,
        kClassRenderPassDepthAttachmentDescriptor,
        kClassRenderPassStencilAttachmentDescriptor,
        kClassSamplerDescriptor,
        kClassVertexDescriptor,
        kClassVertexAttributeDescriptor,
        kClassVertexBufferLayoutDescriptor,
        kClassTextureDescriptor,
        kDescriptorClassCount
    };
    extern const app::ClassInfo* g_Classes[kDescriptorClassCount];
    void InitMetalSupport();

    // Begins a frame on the shell's back-buffer surfaces.
    void StartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Makes sure a command buffer exists.
    void StartFrameRendering();
    // The frame's command buffer (autoreleased) for the caller to commit,
    // with a handler that publishes the frame as safe; null without one.
    mtl::CommandBuffer* PrepareEndFrame();
    // The real device's back-buffer surfaces.
    void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Replaces the current command buffer by a new one of the queue (after
    // a readback committed it); null without a queue.
    void RenewCommandBuffer();
}

// Whether shader sources and pipeline creations are logged.
extern bool g_MetalDumpShaders;

// The frame's command buffer for the shell's present (autoreleased), or null.
extern "C" mtl::CommandBuffer* ZuvevCurrentMTLCommandBuffer();
