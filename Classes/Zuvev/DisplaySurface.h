#pragma once
// The record of one display's render surfaces, shared by the shell and the
// engine: the engine renders into the surfaces it names, the shell's
// back-end creates, resizes, resolves and presents them. Plain data, made
// zero-filled by the display's connection and owned by it.
//
// Threads: main thread.

#include <cstdint>

#include "Classes/ShellGlobals.h"

struct ZuvevRenderSurface;  // the engine's render surface (EngineEntryPoints.h)

// Handles of the texture cache (TextureCache.h); owned by the record.
typedef struct ZuvevTextureCacheRecord* ZuvevTextureCacheRef;
typedef struct ZuvevCacheTextureRecord* ZuvevCacheTextureRef;
typedef struct ZuvevPixelBufferRecord* ZuvevPixelBufferRef;

struct ZuvevDisplaySurfaceBase
{
    ZuvevRenderSurface* engineColorBuffer;  // at target size
    ZuvevRenderSurface* engineDepthBuffer;
    ZuvevRenderSurface* systemColorBuffer;  // only when the engine does not render into the system surface
    ZuvevRenderSurface* systemDepthBuffer;  // a placeholder, same condition

    ZuvevTextureCacheRef readableTextureCache;
    ZuvevCacheTextureRef readableTexture;
    ZuvevPixelBufferRef readablePixelBuffer;

    uint32_t targetWidth, targetHeight;  // what the engine renders, pixels
    uint32_t systemWidth, systemHeight;  // what is shown, pixels

    int32_t sampleCount;  // 0 or 1: none
    int32_t useTextureCache;
    int32_t srgb;
    int32_t disableDepthStencil;
    int32_t screenshotAllowed;
    int32_t api;  // ZuvevRenderingAPI
};

namespace display
{
    class GLLayer;
}
// A display's GL context (an egl::Context of Platform/EGL).
typedef void* ZuvevContextRef;

struct ZuvevDisplaySurfaceGLES : ZuvevDisplaySurfaceBase
{
    display::GLLayer* layer;   // the drawable layer of the display's view
    ZuvevContextRef context;   // owned; shares objects with the data context

    uint32_t systemFB;
    uint32_t systemColorRB;    // storage: the layer
    uint32_t targetFB;         // 0: the engine renders into the system surface
    uint32_t targetColorTexture;
    uint32_t msaaFB;           // 0: no multisampling
    uint32_t msaaColorRB;
    ZuvevRenderSurface* resolvedColorBuffer;  // over targetColorTexture when multisampled and scaled
    uint32_t depthRB;

    uint32_t colorFormat;      // 0x8058
    uint32_t depthFormat;      // 0x88F0 with packed depth-stencil, else 0x81A6
};

// The Metal record: its layout is fixed now, its back-end comes with the
// Metal device.
struct ZuvevDisplaySurfaceMTL : ZuvevDisplaySurfaceBase
{
    void* layer;
    void* device;
    void* commandQueue;  // owned
    void* drawable;      // the frame's, or none
    void* systemColorTexture;
    void* targetColorTexture;
    void* targetAAColorTexture;
    void* depthTexture;
    void* stencilTexture;
    uint32_t colorFormat;
    uint32_t reserved;
};

// A request for a display's surfaces; a size <= 0 means the screen's own.
struct RenderingSurfaceParams
{
    int32_t sampleCount;
    int32_t renderWidth;
    int32_t renderHeight;
    int32_t srgb;
    int32_t disableDepthStencil;
    int32_t useTextureCache;
};
