#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"

namespace
{
    void ReleaseTexture(mtl::Texture*& texture)
    {
        if (texture != nullptr)
            texture->release();
        texture = nullptr;
    }

    void DescribeDummy(RenderSurfaceMetal& surface, bool colorSurface, const RenderSurfaceDesc& desc)
    {
        ReleaseTexture(surface.texture);
        ReleaseTexture(surface.texture2);
        std::memset(static_cast<RenderSurfaceBase*>(&surface), 0, sizeof(RenderSurfaceBase));
        surface.samples = 1;
        surface.dim = kTexDim2D;
        surface.colorSurface = colorSurface ? 1 : 0;
        surface.width = desc.width;
        surface.height = desc.height;
        surface.backBuffer = desc.backBuffer ? 1 : 0;
        surface.flags = kSurfaceMetalDummy;
    }

    RenderSurfaceMetal* Allocate(bool colorSurface)
    {
        return static_cast<RenderSurfaceMetal*>(GetRealGfxDevice().AllocRenderSurface(colorSurface));
    }
}

mtl::TextureDescriptor InitRenderSurfaceMetal(RenderSurfaceMetal& surface, mtl::PixelFormat format)
{
    mtl::TextureDescriptor desc;
    desc.textureType = surface.dim == kTexDimCube ? mtl::TextureTypeCube : surface.samples < 2 ? mtl::TextureType2D : mtl::TextureType2DMultisample;
    desc.width = (uint32_t)std::max(surface.width, 1);
    desc.height = (uint32_t)std::max(surface.height, 1);
    desc.depth = 1;
    desc.pixelFormat = format;
    desc.arrayLength = 1;
    desc.mipmapLevelCount = (surface.flags & kSurfaceMetalHasMipmaps) != 0 ? (uint32_t)CalculateMipMapCount3D(surface.width, surface.height, 1) : 1;
    desc.sampleCount = desc.textureType == mtl::TextureType2DMultisample ? (uint32_t)std::min(surface.samples, 4) : 1;
    desc.usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
    mtl::Texture* texture = metal::g_Device != nullptr ? metal::g_Device->newTextureWithDescriptor(desc) : nullptr;
    ReleaseTexture(surface.texture);
    surface.texture = texture;
    if (texture != nullptr && surface.textureID != 0)
        TexturesMetal::AddCreatedTexture(surface.textureID, texture, false);
    return desc;
}

namespace metal
{
    void CreateColorRenderSurface(ColorRenderSurfaceMetal* surface, RenderTextureFormat format)
    {
        const mtl::PixelFormat pixelFormat = PixelFormat(format, surface != nullptr && (surface->flags & kSurfaceMetalSRGB) != 0);
        if (surface == nullptr || IsDummySurface(surface))
            return;
        mtl::TextureDescriptor desc = InitRenderSurfaceMetal(*surface, pixelFormat);
        ReleaseTexture(surface->texture2);
        if (surface->samples >= 2 && surface->texture != nullptr)
        {
            desc.sampleCount = 1;
            desc.textureType = mtl::TextureType2D;
            surface->texture2 = g_Device->newTextureWithDescriptor(desc);
        }
    }

    void CreateDepthRenderSurface(DepthRenderSurfaceMetal* surface, DepthBufferFormat format)
    {
        const mtl::PixelFormat depthFormat = DepthPixelFormat(format);
        if (surface == nullptr || IsDummySurface(surface))
            return;
        ReleaseTexture(surface->texture2);
        if (depthFormat == mtl::PixelFormatInvalid)
        {
            ReleaseTexture(surface->texture);
            return;
        }
        mtl::TextureDescriptor desc = InitRenderSurfaceMetal(*surface, depthFormat);
        const mtl::PixelFormat stencilFormat = StencilPixelFormat(format);
        if (stencilFormat != mtl::PixelFormatInvalid && surface->texture != nullptr)
        {
            desc.pixelFormat = stencilFormat;
            surface->texture2 = g_Device->newTextureWithDescriptor(desc);
        }
    }

    void DestroyRenderSurface(RenderSurfaceMetal* surface)
    {
        if (surface == nullptr)
            return;
        if (surface->textureID != 0)
        {
            GetRealGfxDevice().DeleteTexture(surface->textureID);
            TexturesMetal::RemoveCreatedTexture(surface->textureID);
        }
        ReleaseTexture(surface->texture);
        ReleaseTexture(surface->texture2);
    }

    void CopyRenderSurface(RenderSurfaceMetal* to, const RenderSurfaceMetal* from)
    {
        if (to == from)
            return;
        if (from->texture != nullptr)
            from->texture->retain();
        if (from->texture2 != nullptr)
            from->texture2->retain();
        ReleaseTexture(to->texture);
        ReleaseTexture(to->texture2);
        std::memcpy(static_cast<void*>(to), from, sizeof(RenderSurfaceMetal));
    }

    bool IsDummySurface(const RenderSurfaceBase* surface)
    {
        return surface != nullptr && (surface->flags & kSurfaceMetalDummy) != 0;
    }

    mtl::PixelFormat PixelFormat(const RenderSurfaceBase* surface)
    {
        if (surface == nullptr || IsDummySurface(surface) || MainTexture(surface) == nullptr)
            return mtl::PixelFormatInvalid;
        return MainTexture(surface)->pixelFormat();
    }

    mtl::PixelFormat StencilPixelFormat(const RenderSurfaceBase* surface)
    {
        if (surface == nullptr || IsDummySurface(surface) || surface->colorSurface != 0 || SecondTexture(surface) == nullptr)
            return mtl::PixelFormatInvalid;
        return SecondTexture(surface)->pixelFormat();
    }

    RenderSurfaceMetal* CreateDummySurface(bool colorSurface, const RenderSurfaceDesc& desc)
    {
        RenderSurfaceMetal* surface = Allocate(colorSurface);
        DescribeDummy(*surface, colorSurface, desc);
        return surface;
    }

    RenderSurfaceMetal* CreateUpdateRenderSurface(RenderSurfaceMetal* surface, bool colorSurface, TextureDimension dim, TextureID textureID,
                                                  unsigned /*pixelFormat*/, unsigned flags, const RenderSurfaceDesc& desc)
    {
        if (surface == nullptr)
            surface = Allocate(colorSurface);
        if ((flags & kSurfaceMetalDummy) != 0)
        {
            DescribeDummy(*surface, colorSurface, desc);
            return surface;
        }
        surface->textureID = textureID;
        surface->flags = flags;
        surface->dim = dim;
        surface->width = desc.width;
        surface->height = desc.height;
        surface->depth = desc.depth;
        surface->samples = std::clamp(desc.samples, 1, 4);
        surface->backBuffer = desc.backBuffer ? 1 : 0;
        return surface;
    }

    TextureID TextureIDFromSurface(RenderSurfaceMetal* surface, mtl::Texture* texture)
    {
        TextureID id = surface != nullptr ? surface->textureID : 0;
        if (texture != nullptr && id == 0)
            id = GetGfxDevice().CreateTextureID();
        if (id != 0)
            TexturesMetal::AddCreatedTexture(id, texture, false);
        return id;
    }
}

// ---------------------------------------------------------------- device operations

bool GfxDeviceMetal::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format)
{
    metal::CreateColorRenderSurface(static_cast<ColorRenderSurfaceMetal*>(surface), format);
    return true;
}

bool GfxDeviceMetal::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format)
{
    metal::CreateDepthRenderSurface(static_cast<DepthRenderSurfaceMetal*>(surface), format);
    return true;
}

void GfxDeviceMetal::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    metal::DestroyRenderSurface(static_cast<RenderSurfaceMetal*>(surface));
}

void GfxDeviceMetal::CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src)
{
    metal::CopyRenderSurface(static_cast<RenderSurfaceMetal*>(dst), static_cast<const RenderSurfaceMetal*>(src));
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (surface == nullptr || metal::IsDummySurface(surface) || name == nullptr)
        return;
    if (mtl::Texture* texture = metal::MainTexture(surface))
        texture->setLabel(name);
    if (mtl::Texture* texture = metal::SecondTexture(surface))
        texture->setLabel(name);
}
