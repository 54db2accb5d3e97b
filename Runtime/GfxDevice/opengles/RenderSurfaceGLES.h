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

    // Surfaces over GL objects the app shell made (its back buffer, external
    // textures and renderbuffers); the objects stay the shell's. Surfaces are
    // allocated through the real device.
    //
    // The surface's texture ID, made when it has none and a GL texture is
    // given (0 when neither); the ID's record then names that GL texture.
    TextureID TextureIDFromSurface(RenderSurfaceBase* surface, uint32_t glTexture);
    enum RenderSurfaceType { kColorSurface = 0, kDepthSurface = 1 };
    // Creates (surface null) or re-describes the surface: with kSurfaceDummy
    // as CreateDummySurface does, else over the texture ID or renderbuffer in
    // the format, its size, depth and sample count (clamped to the driver's)
    // and back-buffer flag from the description.
    RenderSurfaceGLES* CreateUpdateRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, RenderSurfaceType type, TextureDimension dim,
                                                 TextureID texture, uint32_t renderbuffer, gl::TexFormat format, uint32_t flags,
                                                 const RenderSurfaceDesc& desc);
    // The same with a GL internal format (TranslateGLES::GetFormatGLES).
    RenderSurfaceGLES* CreateUpdateRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, bool isDepth, TextureDimension dim, TextureID texture,
                                                 uint32_t renderbuffer, uint32_t internalFormat, uint32_t flags, const RenderSurfaceDesc& desc);
    // A new surface without storage of the description's size: one sample,
    // no texture, load and store actions 0.
    RenderSurfaceGLES* CreateDummySurface(bool isDepth, const RenderSurfaceDesc& desc);
}
