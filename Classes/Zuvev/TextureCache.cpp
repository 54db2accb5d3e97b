#include "Classes/Zuvev/TextureCache.h"

#include <cstdio>

#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/TextureCache/PlatformTextureCache.h"

struct ZuvevTextureCacheRecord
{
    texcache::TextureCacheRef cache;
};
struct ZuvevCacheTextureRecord
{
    texcache::CacheTextureRef texture;
};
struct ZuvevPixelBufferRecord
{
    texcache::PixelBufferRef buffer;
};

ZuvevTextureCacheRef CreateCVTextureCache()
{
    // Only the OpenGL ES half exists: a Metal selection makes no cache.
    texcache::TextureCacheRef cache;
    texcache::Status status = texcache::kTextureCacheInvalidArgument;
    ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
    if (ShellSelectedRenderingAPI() != apiMetal && main != nullptr)
    {
        egl::Context context = static_cast<egl::Context>(static_cast<ZuvevDisplaySurfaceGLES*>(main)->context);
        if (context != nullptr)
            status = texcache::TextureCache::Create(context, &cache);
    }
    if (status != texcache::kTextureCacheSuccess || cache == nullptr)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", (int)status);
        std::fflush(stdout);
        return nullptr;
    }
    return new ZuvevTextureCacheRecord{ cache };
}

void FlushCVTextureCache(ZuvevTextureCacheRef cache)
{
    if (cache != nullptr)
        cache->cache->Flush();
}

ZuvevCacheTextureRef CreateTextureFromCVTextureCache(ZuvevTextureCacheRef cache, ZuvevPixelBufferRef image, unsigned width, unsigned height)
{
    texcache::CacheTextureRef texture;
    texcache::Status status = texcache::kTextureCacheInvalidArgument;
    if (cache != nullptr && image != nullptr && ShellSelectedRenderingAPI() != apiMetal)
        status = cache->cache->CreateTextureFromImage(image->buffer, (int)width, (int)height, &texture);
    if (status != texcache::kTextureCacheSuccess || texture == nullptr)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", (int)status);
        std::fflush(stdout);
        return nullptr;
    }
    return new ZuvevCacheTextureRecord{ texture };
}

unsigned GetGLTextureFromCVTextureCache(ZuvevCacheTextureRef texture)
{
    ZUVEV_FATAL_CONDITION(ShellSelectedRenderingAPI() != apiMetal);
    return texture != nullptr ? texture->texture->Name() : 0;
}

void* GetMetalTextureFromCVTextureCache(ZuvevCacheTextureRef)
{
    ZUVEV_FATAL_CONDITION(ShellSelectedRenderingAPI() == apiMetal);
    return nullptr;  // the Metal half comes with the Metal device
}

void* GetTextureFromCVTextureCache(ZuvevCacheTextureRef texture)
{
    if (ShellSelectedRenderingAPI() == apiMetal)
        return GetMetalTextureFromCVTextureCache(texture);
    return reinterpret_cast<void*>((uintptr_t)GetGLTextureFromCVTextureCache(texture));
}

ZuvevPixelBufferRef CreatePixelBufferForCVTextureCache(unsigned width, unsigned height)
{
    texcache::PixelBufferRef buffer = texcache::CreatePixelBuffer((int)width, (int)height);
    return buffer != nullptr ? new ZuvevPixelBufferRecord{ buffer } : nullptr;
}

ZuvevCacheTextureRef CreateReadableRTFromCVTextureCache(ZuvevTextureCacheRef cache, unsigned width, unsigned height, ZuvevPixelBufferRef* pixelBuffer)
{
    *pixelBuffer = CreatePixelBufferForCVTextureCache(width, height);
    return CreateTextureFromCVTextureCache(cache, *pixelBuffer, width, height);
}

void ReleaseCVTextureCache(ZuvevTextureCacheRef cache) { delete cache; }
void ReleaseCVCacheTexture(ZuvevCacheTextureRef texture) { delete texture; }
void ReleasePixelBuffer(ZuvevPixelBufferRef buffer) { delete buffer; }

texcache::PixelBuffer* PixelBufferOf(ZuvevPixelBufferRef buffer)
{
    return buffer != nullptr ? buffer->buffer.get() : nullptr;
}

ZuvevPixelBufferRef RetainPixelBuffer(std::shared_ptr<texcache::PixelBuffer> buffer)
{
    return buffer != nullptr ? new ZuvevPixelBufferRecord{ std::move(buffer) } : nullptr;
}
