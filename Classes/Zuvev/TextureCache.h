#pragma once
// Texture caches for the shell: GPU textures that share memory with a
// CPU-visible pixel buffer (Platform/TextureCache), for rendering surfaces the
// CPU must read and for video frames. The OpenGL ES half; the Metal getter
// is refused on OpenGL ES.
//
// The caller owns every cache, texture and pixel buffer returned and releases
// it (the Release functions take none as well).
// Threads: main thread.

#include <memory>

#include "Classes/Zuvev/DisplaySurface.h"

// A cache for the main display's context; none on failure (the status is printed).
ZuvevTextureCacheRef CreateCVTextureCache();
void FlushCVTextureCache(ZuvevTextureCacheRef cache);
// A 2D RGBA texture over the BGRA buffer; none on failure (printed).
ZuvevCacheTextureRef CreateTextureFromCVTextureCache(ZuvevTextureCacheRef cache, ZuvevPixelBufferRef image, unsigned width, unsigned height);
unsigned GetGLTextureFromCVTextureCache(ZuvevCacheTextureRef texture);
void* GetMetalTextureFromCVTextureCache(ZuvevCacheTextureRef texture);
// The Metal texture or the GL name (as a pointer-sized value), by API.
void* GetTextureFromCVTextureCache(ZuvevCacheTextureRef texture);
// 32-bit BGRA of that size; none for a size the platform refuses.
ZuvevPixelBufferRef CreatePixelBufferForCVTextureCache(unsigned width, unsigned height);
// Makes the pixel buffer (through `pixelBuffer`) and a cache texture over it.
ZuvevCacheTextureRef CreateReadableRTFromCVTextureCache(ZuvevTextureCacheRef cache, unsigned width, unsigned height, ZuvevPixelBufferRef* pixelBuffer);

void ReleaseCVTextureCache(ZuvevTextureCacheRef cache);
void ReleaseCVCacheTexture(ZuvevCacheTextureRef texture);
void ReleasePixelBuffer(ZuvevPixelBufferRef buffer);

// The platform objects behind the handles.
namespace texcache
{
    class PixelBuffer;
}
texcache::PixelBuffer* PixelBufferOf(ZuvevPixelBufferRef buffer);
// A new handle retaining the platform's buffer (a video frame's image); none for none.
ZuvevPixelBufferRef RetainPixelBuffer(std::shared_ptr<texcache::PixelBuffer> buffer);
