#include "Classes/Zuvev/CMVideoSampling.h"

#include <GLES3/gl3.h>

#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/TextureCache.h"
#include "Platform/Device/ShellPlayer.h"

void CMVideoSampling_Initialize(CMVideoSampling* sampling)
{
    sampling->cvTextureCache = nullptr;
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvImageBuffer = nullptr;
    sampling->cvTextureCache = CreateCVTextureCache();
}

void CMVideoSampling_Uninitialize(CMVideoSampling* sampling)
{
    ReleasePixelBuffer(sampling->cvImageBuffer);
    sampling->cvImageBuffer = nullptr;
    ReleaseCVCacheTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleaseCVTextureCache(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
}

intptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, const media::SampleBufferRef& buffer, size_t* width, size_t* height)
{
    ReleasePixelBuffer(sampling->cvImageBuffer);
    sampling->cvImageBuffer = RetainPixelBuffer(buffer != nullptr ? buffer->ImageBuffer() : nullptr);
    size_t w = buffer != nullptr ? (size_t)buffer->Width() : 0;
    size_t h = buffer != nullptr ? (size_t)buffer->Height() : 0;
    *width = w;
    *height = h;

    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVCacheTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    sampling->cvTextureCacheTexture = CreateTextureFromCVTextureCache(sampling->cvTextureCache, sampling->cvImageBuffer, (unsigned)w, (unsigned)h);
    if (sampling->cvTextureCacheTexture == nullptr)
        return 0;

    intptr_t texture = (intptr_t)GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    int api = ZuvevSelectedRenderingAPI();
    if (api == apiOpenGLES2 || api == apiOpenGLES3)
    {
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, (GLuint)texture));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    return texture;
}

intptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr ? (intptr_t)GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture) : 0;
}
