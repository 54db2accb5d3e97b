#pragma once
// The OpenGL ES device's render-surface and texture records, with the fields
// the framebuffer manager and the blit read.
//
// Threads: the device's thread.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"

class ApiGLES;

// Surface flags the OpenGL ES layer reads.
enum
{
    kSurfaceHasMipmaps = 0x2,
    kSurfaceSRGB = 0x4,
    kSurfaceShadowCompare = 0x8,
    kSurfaceDummy = 0x40,         // no storage at all (also set when creation failed)
    kSurfaceAutoGenerateMips = 0x80,
};

struct RenderSurfaceGLES : RenderSurfaceBase
{
    uint32_t buffer;         // GL renderbuffer, 0 when the surface is a texture
    uint32_t format;         // gl::TexFormat
    uint32_t stencilBuffer;  // separate stencil renderbuffer, 0 when none
    uint8_t hasStencil;
};

// What the texture-ID map holds for a texture of the OpenGL ES device.
struct TextureInfoGLES
{
    uint32_t texture = 0;          // GL name; 0 until created
    uint64_t lastWriteSerial = 0;  // barrier serial of the last image-unit write
    uint32_t dimension = 2;        // TextureDimension
};

namespace gles
{
    // True for a surface without storage.
    inline bool IsDummySurface(const RenderSurfaceBase* surface)
    {
        return surface == nullptr || (surface->flags & kSurfaceDummy) != 0;
    }
    // The GL texture of an engine texture ID: 0 when the ID has none.
    uint32_t GetGLTexture(TextureID texture);

    // A surface with a texture ID and no renderbuffer gets a record in the
    // texture-ID map (owned there; the device's DeleteTexture frees it) with
    // a GL texture name.
    void EnsureTextureCreated(ApiGLES& api, RenderSurfaceGLES* surface);
    // Allocates the surface's storage: a renderbuffer when its texture ID has
    // no GL texture, else the texture's levels (one, or the whole chain with
    // kSurfaceHasMipmaps) with bilinear clamped sampling.
    void InitRenderSurfaceGLES(ApiGLES& api, RenderSurfaceGLES* surface, bool srgbDecode);
    // Format, sample count clamped to the driver's, storage unless dummy; a
    // shadow-compare depth texture (flag 8) gets its compare mode where it can
    // be sampled. True when the surface has storage afterwards.
    bool CreateColorRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, gl::TexFormat format);
    bool CreateDepthRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, gl::TexFormat format);
    // A GL renderbuffer or texture stands behind the surface.
    bool HasStorage(const RenderSurfaceGLES* surface);
}
