#pragma once
// Video-frame sampling: the image of a media sample buffer becomes a GPU
// texture through a texture cache (TextureCache.h). The camera capture samples
// each frame with it, the video player each decoded frame.
//
// A record holds the last frame's image buffer and cache texture until the
// next frame or Uninitialize. Threads: main thread.

#include <cstdint>

#include "Classes/Zuvev/DisplaySurface.h"
#include "Platform/Media/MediaTypes.h"

struct CMVideoSampling
{
    ZuvevTextureCacheRef cvTextureCache;         // owned
    ZuvevCacheTextureRef cvTextureCacheTexture;  // the last frame's, owned
    ZuvevPixelBufferRef cvImageBuffer;           // the last frame's, retained
};

// Clears the fields and creates the cache.
void CMVideoSampling_Initialize(CMVideoSampling* sampling);
// Releases image buffer, cache texture and cache, in that order.
void CMVideoSampling_Uninitialize(CMVideoSampling* sampling);
// The frame's texture (the GL name, as a pointer-sized value; 0 when none
// could be made); `width` and `height` get the image's size.
intptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, const media::SampleBufferRef& buffer, size_t* width, size_t* height);
intptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling);
