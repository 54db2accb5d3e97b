// Render-target switches through the framebuffer manager, buffers through
// the pool and 2D texture uploads through the device's upload code, each
// against the plain GL calls doing the same work, on the machine's driver.
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTextures.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"

namespace
{
const int kTargetCount = 8;
const int kSwitches = 1000;
const int kBuffersPerFrame = 1000;

// The ApiGLES of the benchmarks, brought up once; null (the benchmark
// skipped) on a machine without a driver.
ApiGLES* BenchmarkApi(benchmark::State& benchState)
{
    if (!GetTestContextGLES().valid)
    {
        benchState.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static ApiGLES* api = []() {
        ApiGLES* made = new ApiGLES();
        GfxDeviceLevelGL level = kGfxLevelES31AEP;
        InitTestApiGLES(*made, level);
        return made;
    }();
    return api;
}

// Eight 64x64 render textures behind colour surfaces, with their framebuffers.
struct RenderTargets
{
    explicit RenderTargets(ApiGLES& api)
    {
        TextureIdMap::Initialize();
        for (int i = 0; i < kTargetCount; ++i)
        {
            RenderSurfaceGLES& surface = surfaces[i];
            std::memset(static_cast<void*>(&surface), 0, sizeof(surface));
            surface.textureID = 5000 + i;
            surface.width = surface.height = 64;
            surface.depth = surface.samples = 1;
            surface.dim = kTexDim2D;
            surface.colorSurface = 1;
            surface.format = gl::kTexFormatRGBA8;
            infos[i].texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 64, 64, 1);
            TextureIdMap::UpdateTexture(surface.textureID, reinterpret_cast<intptr_t>(&infos[i]));
            gles::FillRenderTargetSetup(&setups[i], &surface, nullptr);
        }
    }
    ~RenderTargets()
    {
        for (int i = 0; i < kTargetCount; ++i)
        {
            TextureIdMap::RemoveTexture(surfaces[i].textureID);
            gGL->DeleteTexture(infos[i].texture);
        }
    }
    RenderSurfaceGLES surfaces[kTargetCount];
    TextureInfoGLES infos[kTargetCount];
    GfxRenderTargetSetup setups[kTargetCount];
};

void BM_RenderTargetSwitch(benchmark::State& benchState)
{
    ApiGLES* const glApi = BenchmarkApi(benchState);
    if (glApi == nullptr)
        return;
    ApiGLES& api = *glApi;
    RenderTargets targets(api);
    GfxFramebufferGLES framebuffer(api, GetTestContextGLES().context);
    framebuffer.SetupDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
    for (const GfxRenderTargetSetup& setup : targets.setups)
        framebuffer.GetFramebufferName(setup);
    for (auto _ : benchState)
    {
        for (int i = 0; i < kSwitches; ++i)
        {
            framebuffer.Activate(targets.setups[i % kTargetCount]);
            framebuffer.Prepare();
        }
        api.glFlush();
    }
    benchState.SetItemsProcessed(benchState.iterations() * kSwitches);
}

void BM_RenderTargetSwitch_Baseline(benchmark::State& benchState)
{
    ApiGLES* const glApi = BenchmarkApi(benchState);
    if (glApi == nullptr)
        return;
    ApiGLES& api = *glApi;
    RenderTargets targets(api);
    GfxFramebufferGLES framebuffer(api, GetTestContextGLES().context);
    GLuint names[kTargetCount];
    for (int i = 0; i < kTargetCount; ++i)
        names[i] = framebuffer.GetFramebufferName(targets.setups[i]);
    for (auto _ : benchState)
    {
        for (int i = 0; i < kSwitches; ++i)
        {
            const RenderSurfaceBase& surface = targets.surfaces[i % kTargetCount];
            api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, names[i % kTargetCount]);
            api.glViewport(0, 0, surface.width, surface.height);
        }
        api.glFlush();
    }
    api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
    benchState.SetItemsProcessed(benchState.iterations() * kSwitches);
}

// Sizes from 256 bytes to 16 KiB, the same sequence every frame.
std::vector<int> BufferSizes()
{
    std::vector<int> sizes(kBuffersPerFrame);
    for (int i = 0; i < kBuffersPerFrame; ++i)
        sizes[i] = 256 << (i % 7);
    return sizes;
}

void BM_BufferPool(benchmark::State& benchState)
{
    if (BenchmarkApi(benchState) == nullptr)
        return;
    const std::vector<int> sizes = BufferSizes();
    const std::vector<unsigned char> data(16384, 0x5A);
    BufferManagerGLES manager;
    std::vector<DataBufferGLES*> frame(kBuffersPerFrame);
    for (auto _ : benchState)
    {
        for (int i = 0; i < kBuffersPerFrame; ++i)
        {
            frame[i] = manager.AcquireBuffer(sizes[i], DataBufferGLES::kDynamicVertex, false);
            frame[i]->Upload(0, sizes[i], data.data());
            frame[i]->RecordRender();
        }
        for (DataBufferGLES* buffer : frame)
            buffer->Release();
        manager.AdvanceFrame();
    }
    manager.Clear();
    benchState.SetItemsProcessed(benchState.iterations() * kBuffersPerFrame);
}

void BM_BufferPool_Baseline(benchmark::State& benchState)
{
    ApiGLES* const glApi = BenchmarkApi(benchState);
    if (glApi == nullptr)
        return;
    ApiGLES& api = *glApi;
    const std::vector<int> sizes = BufferSizes();
    const std::vector<unsigned char> data(16384, 0x5A);
    std::vector<GLuint> frame(kBuffersPerFrame);
    for (auto _ : benchState)
    {
        api.glGenBuffers(kBuffersPerFrame, frame.data());
        for (int i = 0; i < kBuffersPerFrame; ++i)
        {
            api.glBindBuffer(GL_COPY_WRITE_BUFFER, frame[i]);
            api.glBufferData(GL_COPY_WRITE_BUFFER, sizes[i], data.data(), GL_DYNAMIC_DRAW);
        }
        api.glDeleteBuffers(kBuffersPerFrame, frame.data());
    }
    api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
    benchState.SetItemsProcessed(benchState.iterations() * kBuffersPerFrame);
}

// A 256x256 RGBA32 texture with its mip chain, as the texture code sends it.
const int kUploadSize = 256;
std::vector<unsigned char> MipChainData()
{
    return std::vector<unsigned char>((size_t)CalculateImageMipMapSize(kUploadSize, kUploadSize, kTexFormatRGBA32), 0x3C);
}

void BM_TextureUpload2D(benchmark::State& benchState)
{
    ApiGLES* const glApi = BenchmarkApi(benchState);
    if (glApi == nullptr)
        return;
    ApiGLES& api = *glApi;
    DeviceStateGLES state;
    state.api = &api;
    const std::vector<unsigned char> data = MipChainData();
    const int levels = CalculateMipMapCount3D(kUploadSize, kUploadSize, 1);
    for (auto _ : benchState)
    {
        GLuint texture = api.GenTexture(kTexDim2D);
        gles::UploadTexture(state, texture, kTexDim2D, kTexFormatRGBA32, data.data(), 0, kUploadSize, kUploadSize, 1, levels, 0,
                            kTexColorSpaceLinear, kTexUsageNone);
        api.DeleteTexture(texture);
    }
    api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
}

void BM_TextureUpload2D_Baseline(benchmark::State& benchState)
{
    ApiGLES* const glApi = BenchmarkApi(benchState);
    if (glApi == nullptr)
        return;
    ApiGLES& api = *glApi;
    const std::vector<unsigned char> data = MipChainData();
    const int levels = CalculateMipMapCount3D(kUploadSize, kUploadSize, 1);
    for (auto _ : benchState)
    {
        GLuint texture = 0;
        api.glGenTextures(1, &texture);
        api.glBindTexture(GL_TEXTURE_2D, texture);
        api.glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, kUploadSize, kUploadSize);
        const unsigned char* level = data.data();
        for (int i = 0; i < levels; ++i)
        {
            const int size = std::max(kUploadSize >> i, 1);
            api.glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, level);
            level += (size_t)size * size * 4;
        }
        api.glDeleteTextures(1, &texture);
    }
    api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
}
}

BENCHMARK(BM_RenderTargetSwitch);
BENCHMARK(BM_RenderTargetSwitch_Baseline);
BENCHMARK(BM_BufferPool);
BENCHMARK(BM_BufferPool_Baseline);
BENCHMARK(BM_TextureUpload2D);
BENCHMARK(BM_TextureUpload2D_Baseline);
