#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    TextureInfoGLES* TextureRecord(TextureID texture)
    {
        return reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(texture));
    }

    int FullMipCount(int width, int height, int depth)
    {
        int size = std::max(std::max(width, height), std::max(depth, 1));
        int levels = 1;
        while (size > 1)
        {
            size >>= 1;
            ++levels;
        }
        return levels;
    }

    void ClampSamples(RenderSurfaceGLES* surface)
    {
        surface->samples = std::max(1, std::min(surface->samples, std::max(1, GetGraphicsCaps().gles.maxSamples)));
    }
}

namespace gles
{
    namespace
    {
        void CreateStorage(ApiGLES& api, RenderSurfaceGLES* surface, gl::TexFormat format)
        {
            surface->format = format;
            ClampSamples(surface);
            EnsureTextureCreated(api, surface);
            if (!IsDummySurface(surface))
                InitRenderSurfaceGLES(api, surface, false);
        }
    }

    void EnsureTextureCreated(ApiGLES& api, RenderSurfaceGLES* surface)
    {
        if (surface->textureID == TextureID(0) || surface->buffer != 0)
            return;
        TextureInfoGLES* record = TextureRecord(surface->textureID);
        if (record == nullptr)
        {
            record = ZUVEV_NEW(TextureInfoGLES, kMemGfxDevice)();
            TextureIdMap::UpdateTexture(surface->textureID, reinterpret_cast<intptr_t>(record));
        }
        if (record->texture == 0)
        {
            record->texture = api.GenTexture((TextureDimension)surface->dim);
            record->dimension = surface->dim;
        }
    }

    void InitRenderSurfaceGLES(ApiGLES& api, RenderSurfaceGLES* surface, bool srgbDecode)
    {
        const TextureInfoGLES* record = TextureRecord(surface->textureID);
        if (record == nullptr || record->texture == 0)
        {
            if (surface->buffer == 0)
                surface->buffer = api.CreateRenderbuffer(surface->samples, surface->format, surface->width, surface->height);
            const GraphicsCaps& caps = GetGraphicsCaps();
            const uint32_t depthStencil = gl::kTexFormatFlagDepth | gl::kTexFormatFlagStencil;
            if (caps.canAttachDepthTextureAsStencil && !caps.gles.hasPackedDepthStencil && surface->stencilBuffer == 0 &&
                (api.translate.GetFormatDesc(surface->format).flags & depthStencil) == depthStencil)
                surface->stencilBuffer = api.CreateRenderbuffer(surface->samples, 31, surface->width, surface->height);
            return;
        }
        const TextureDimension dim = (TextureDimension)surface->dim;
        const int levels = (surface->flags & kSurfaceHasMipmaps) != 0 ? FullMipCount(surface->width, surface->height, surface->depth) : 1;
        // Bound on unit 0 through the device's record, so that its cache stays true.
        if (DeviceStateGLES* state = GetCurrentDeviceState())
            SetTexture(*state, record->texture, dim, 0, kSamplerNone);
        api.CreateTexture(record->texture, dim, surface->format, levels, surface->width, surface->height, std::max(surface->depth, 1));
        if (dim == kTexDim2D)
            api.TextureSampler(record->texture, dim, kTexFilterBilinear, kTexWrapClamp, 0, 0.0F, levels > 1, 2, srgbDecode ? 1 : 0);
    }

    bool HasStorage(const RenderSurfaceGLES* surface)
    {
        return surface->buffer != 0 || GetGLTexture(surface->textureID) != 0;
    }

    bool CreateColorRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, gl::TexFormat format)
    {
        CreateStorage(api, surface, format);
        return HasStorage(surface);
    }

    bool CreateDepthRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, gl::TexFormat format)
    {
        CreateStorage(api, surface, format);
        const GLuint texture = GetGLTexture(surface->textureID);
        if (texture != 0 && (surface->flags & kSurfaceShadowCompare) != 0 &&
            (surface->samples < 2 || GetGraphicsCaps().gles.hasTextureMultisample))
        {
            const GLenum target = api.translate.GetTextureTarget((TextureDimension)surface->dim);
            if (DeviceStateGLES* state = GetCurrentDeviceState())
                SetTexture(*state, texture, (TextureDimension)surface->dim, 0, kSamplerNone);
            api.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            api.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        return HasStorage(surface);
    }

    TextureID TextureIDFromSurface(RenderSurfaceBase* surface, uint32_t glTexture)
    {
        TextureID id = surface != nullptr ? surface->textureID : TextureID(0);
        if (id == TextureID(0) && glTexture != 0)
            id = GetRealGfxDevice().CreateTextureID();
        if (id == TextureID(0))
            return id;
        TextureInfoGLES* record = TextureRecord(id);
        if (record == nullptr)
        {
            record = ZUVEV_NEW(TextureInfoGLES, kMemGfxDevice)();
            TextureIdMap::UpdateTexture(id, reinterpret_cast<intptr_t>(record));
        }
        if (glTexture != 0)
            record->texture = glTexture;
        return id;
    }

    namespace
    {
        RenderSurfaceGLES* Allocate(RenderSurfaceGLES* surface, bool isDepth)
        {
            return surface != nullptr ? surface : static_cast<RenderSurfaceGLES*>(GetRealGfxDevice().AllocRenderSurface(!isDepth));
        }

        void DescribeDummy(RenderSurfaceGLES* surface, bool isDepth, const RenderSurfaceDesc& desc)
        {
            std::memset(static_cast<void*>(surface), 0, sizeof(*surface));
            surface->width = desc.width;
            surface->height = desc.height;
            surface->samples = 1;
            surface->flags = kSurfaceDummy;
            surface->dim = kTexDim2D;
            surface->colorSurface = isDepth ? 0 : 1;
            surface->backBuffer = desc.backBuffer ? 1 : 0;
        }
    }

    RenderSurfaceGLES* CreateUpdateRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, RenderSurfaceType type, TextureDimension dim,
                                                 TextureID texture, uint32_t renderbuffer, gl::TexFormat format, uint32_t flags,
                                                 const RenderSurfaceDesc& desc)
    {
        const bool isDepth = type == kDepthSurface;
        surface = Allocate(surface, isDepth);
        if ((flags & kSurfaceDummy) != 0)
        {
            DescribeDummy(surface, isDepth, desc);
            return surface;
        }
        surface->textureID = texture;
        surface->flags = flags;
        surface->dim = dim;
        surface->width = desc.width;
        surface->height = desc.height;
        surface->depth = desc.depth;
        surface->samples = desc.samples;
        ClampSamples(surface);
        surface->loadAction = 0;
        surface->storeAction = 0;
        surface->colorSurface = isDepth ? 0 : 1;
        surface->backBuffer = desc.backBuffer ? 1 : 0;
        surface->buffer = renderbuffer;
        surface->format = format;
        surface->stencilBuffer = 0;
        surface->hasStencil = (api.translate.GetFormatDesc(format).flags & gl::kTexFormatFlagStencil) != 0 ? 1 : 0;
        EnsureTextureCreated(api, surface);
        return surface;
    }

    RenderSurfaceGLES* CreateUpdateRenderSurface(ApiGLES& api, RenderSurfaceGLES* surface, bool isDepth, TextureDimension dim, TextureID texture,
                                                 uint32_t renderbuffer, uint32_t internalFormat, uint32_t flags, const RenderSurfaceDesc& desc)
    {
        return CreateUpdateRenderSurface(api, surface, isDepth ? kDepthSurface : kColorSurface, dim, texture, renderbuffer,
                                         api.translate.GetFormatGLES(internalFormat), flags, desc);
    }

    RenderSurfaceGLES* CreateDummySurface(bool isDepth, const RenderSurfaceDesc& desc)
    {
        RenderSurfaceGLES* surface = Allocate(nullptr, isDepth);
        DescribeDummy(surface, isDepth, desc);
        return surface;
    }
}
