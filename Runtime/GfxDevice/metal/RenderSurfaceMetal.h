#pragma once
// The Metal device's render-surface record: the shared head, then the main
// texture (multisampled for a multisampled colour surface; the depth texture
// of a depth surface) and the second texture (the resolve texture of a
// multisampled colour surface, the stencil texture of a depth surface with
// stencil). Both are retained. A dummy surface (flag 0x40) has neither and
// only carries a size. Render textures get their textures here; the display
// surfaces wrap textures the shell made.
//
// Threads: the device's thread.

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDevice.h"

enum
{
    kSurfaceMetalHasMipmaps = 0x2,
    kSurfaceMetalSRGB = 0x4,
    kSurfaceMetalDummy = 0x40,
    kSurfaceMetalAutoGenerateMips = 0x80,
};

struct RenderSurfaceMetal : RenderSurfaceBase
{
    mtl::Texture* texture;
    mtl::Texture* texture2;
};
typedef RenderSurfaceMetal ColorRenderSurfaceMetal;
typedef RenderSurfaceMetal DepthRenderSurfaceMetal;

// Makes the main texture for the surface's size, samples (at most 4), mips
// and dimension and registers it under the surface's texture ID; the
// descriptor it was made from.
mtl::TextureDescriptor InitRenderSurfaceMetal(RenderSurfaceMetal& surface, mtl::PixelFormat format);

namespace metal
{
    // A colour surface's texture (and, multisampled, its resolve texture);
    // nothing for a null or dummy surface.
    void CreateColorRenderSurface(ColorRenderSurfaceMetal* surface, RenderTextureFormat format);
    // A depth surface's 32-bit float depth texture and, for the format with
    // stencil, its 8-bit stencil texture.
    void CreateDepthRenderSurface(DepthRenderSurfaceMetal* surface, DepthBufferFormat format);
    // Forgets the surface's texture ID and releases both textures.
    void DestroyRenderSurface(RenderSurfaceMetal* surface);
    // Releases what the record holds, then copies the head and both
    // textures (retained).
    void CopyRenderSurface(RenderSurfaceMetal* to, const RenderSurfaceMetal* from);

    bool IsDummySurface(const RenderSurfaceBase* surface);
    // 0 for a null or dummy surface or one without its main texture.
    mtl::PixelFormat PixelFormat(const RenderSurfaceBase* surface);
    // 0 for a null, dummy or colour surface, or one without a second texture.
    mtl::PixelFormat StencilPixelFormat(const RenderSurfaceBase* surface);
    inline mtl::Texture* MainTexture(const RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<const RenderSurfaceMetal*>(surface)->texture : nullptr;
    }
    inline mtl::Texture* SecondTexture(const RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<const RenderSurfaceMetal*>(surface)->texture2 : nullptr;
    }

    // A surface of the real device with only a size (flag 0x40).
    RenderSurfaceMetal* CreateDummySurface(bool colorSurface, const RenderSurfaceDesc& desc);
    // Allocates (when null) and describes a display surface; its textures are
    // the caller's to set. Flag 0x40 makes it a dummy surface.
    RenderSurfaceMetal* CreateUpdateRenderSurface(RenderSurfaceMetal* surface, bool colorSurface, TextureDimension dim, TextureID textureID,
                                                  unsigned pixelFormat, unsigned flags, const RenderSurfaceDesc& desc);
    // The surface's texture ID (a new one when it has none and a texture is
    // given), with the texture registered under it.
    TextureID TextureIDFromSurface(RenderSurfaceMetal* surface, mtl::Texture* texture);
}
