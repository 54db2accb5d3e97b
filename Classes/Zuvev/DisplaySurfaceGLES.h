#pragma once
// A display's OpenGL ES objects: the system surface (a renderbuffer whose
// storage is the display's layer), the rendering surface when the engine
// renders at another size or through the texture cache, the multisampled
// surface, the shared depth buffer, and the engine's render surfaces over
// them; resolve, screenshot, blit, discard and present.
//
// Every function switches to the record's context for its own duration.
// Threads: main thread.

#include "Classes/Zuvev/DisplaySurface.h"

// Sets the capability flags once the graphics device exists; the selected
// API must be OpenGL ES 2 or 3 (fatal otherwise).
void InitRenderingGLES();

void CreateSystemRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface);
void DestroySystemRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface);
void CreateRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface);
void DestroyRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface);
void CreateSharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface);
void DestroySharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface);
// Attaches the existing depth buffer to the framebuffer the engine renders
// into (after that framebuffer was made again).
void AttachSharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface);
void CreateZuvevRenderBuffersGLES(ZuvevDisplaySurfaceGLES* surface);
void DestroyZuvevRenderBuffersGLES(ZuvevDisplaySurfaceGLES* surface);
void PreparePresentGLES(ZuvevDisplaySurfaceGLES* surface);
void PresentGLES(ZuvevDisplaySurfaceGLES* surface);
void StartFrameRenderingGLES(ZuvevDisplaySurfaceGLES* surface);
void EndFrameRenderingGLES(ZuvevDisplaySurfaceGLES* surface);

// Gives the bound renderbuffer the layer's storage, or takes it away.
bool AllocateRenderBufferStorageFromEAGLLayer(ZuvevContextRef context, display::GLLayer* layer);
void DeallocateRenderBufferStorageFromEAGLLayer(ZuvevContextRef context);

// The capability flags InitRenderingGLES set (tests).
struct RenderingCapsGLES
{
    bool discardSupported;
    bool packedDepthStencilSupported;
};
const RenderingCapsGLES& GetRenderingCapsGLES();
// How many times each part was built (tests, benchmarks).
struct SurfaceBuildCountsGLES
{
    int system, rendering, depth, engineFacing;
};
SurfaceBuildCountsGLES& GetSurfaceBuildCountsGLES();
// Test hook: a driver without some of them (after InitRenderingGLES).
void OverrideRenderingCapsGLES(const RenderingCapsGLES& caps);
