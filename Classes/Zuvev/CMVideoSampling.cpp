#include "Classes/Zuvev/CMVideoSampling.h"

#include "Classes/Zuvev/TextureCache.h"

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
    return 0;
}

intptr_t CMVideoSampling_LastSampledTexture(CMVideoSampling* sampling)
{
    return 0;
}
