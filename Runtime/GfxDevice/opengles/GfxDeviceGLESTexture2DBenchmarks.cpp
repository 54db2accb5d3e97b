// A 2D texture's upload on the machine's driver: UploadTexture of a
// 1024x1024 mipmapped RGBA32 texture through the OpenGL ES device, against
// glTexImage2D of the same eleven levels from the same bytes; both end with
// glFinish.
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
const int kEdge = 1024;

// The device and the texture, made once; null (the benchmark skipped)
// without a driver.
struct UploadSetup
{
    GfxDeviceGLES* device = nullptr;
    Texture2D* texture = nullptr;
    std::vector<uint8_t> bytes;  // the texture's mip chain
};

UploadSetup* Setup(benchmark::State& benchState)
{
    if (!GetTestContextGLES().valid)
    {
        benchState.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static UploadSetup* setup = []() {
        UploadSetup* made = new UploadSetup();
        EnsureAllClassesRegistered();
        TextureIdMap::Initialize();
        SetTestShellRenderingAPI(3);
        made->device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        if (made->device == nullptr)
            return made;
        made->device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
        made->device->InvalidateState();
        SetGfxDevice(made->device);
        SetRealGfxDevice(made->device);
        made->texture = CreateObjectFromCode<Texture2D>();
        made->texture->InitTexture(kEdge, kEdge, kTexFormatRGBA32, kTextureCreateMipMap, 1, -1, 0);
        ImageReference level;
        made->texture->GetWriteImageReference(&level, 0, 0);
        const SharedTextureData& data = *made->texture->GetTextureData();
        uint8_t* pixels = const_cast<uint8_t*>(data.GetData());
        for (size_t i = 0; i < data.GetDataSize(); ++i)
            pixels[i] = (uint8_t)(i * 31 + (i >> 11));
        made->bytes.assign(data.GetData(), data.GetData() + data.GetDataSize());
        return made;
    }();
    if (setup->device == nullptr)
        benchState.SkipWithError("no OpenGL ES device");
    return setup->device != nullptr ? setup : nullptr;
}

void BM_Texture2DUpload(benchmark::State& benchState)
{
    UploadSetup* setup = Setup(benchState);
    if (setup == nullptr)
        return;
    ApiGLES& api = setup->device->GetApi();
    for (auto _ : benchState)
    {
        setup->texture->UploadTexture(false);
        api.glFinish();
    }
    setup->device->InvalidateState();
}

void BM_Texture2DUpload_Baseline(benchmark::State& benchState)
{
    UploadSetup* setup = Setup(benchState);
    if (setup == nullptr)
        return;
    ApiGLES& api = setup->device->GetApi();
    const int levels = CalculateMipMapCount3D(kEdge, kEdge, 1);
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    for (auto _ : benchState)
    {
        api.glBindTexture(GL_TEXTURE_2D, texture);
        const uint8_t* level = setup->bytes.data();
        for (int i = 0; i < levels; ++i)
        {
            const int size = std::max(kEdge >> i, 1);
            api.glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
            level += (size_t)size * size * 4;
        }
        api.glFinish();
    }
    api.glDeleteTextures(1, &texture);
    setup->device->InvalidateState();
}
}

BENCHMARK(BM_Texture2DUpload);
BENCHMARK(BM_Texture2DUpload_Baseline);
