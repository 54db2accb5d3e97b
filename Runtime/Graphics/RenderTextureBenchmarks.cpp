// BM_TempBufferFrame: one frame of a camera's passes on the temporary pool:
// six GetTempBuffer and ReleaseTempBuffer pairs of mixed settings and one
// GarbageCollect (15) over a warm pool of twelve textures (every request is a
// reuse; the null device does no work). The baseline does the same matching in
// plain C++: a std::vector of records scanned with the same key comparison and
// a std::set of taken pointers.
//
// BM_RenderTextureCreateRelease: Create and Release of a 256 x 256 ARGB32
// render texture with a 24-bit depth buffer on the OpenGL ES device over the
// machine's driver, then glFinish; the baseline makes and deletes the same
// texture, depth-stencil renderbuffer and framebuffer with raw GL.
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
struct Request
{
    int width, height;
    DepthBufferFormat depth;
    RenderTextureFormat color;
    unsigned flags;
    int antiAliasing;
};

// Twelve settings for the warm pool; a frame asks for six of them, the
// frames alternate between two sets, so that every texture stays in use.
const Request kWarm[12] = {
    { 1024, 768, kDepthFormat24, kRTFormatARGB32, 0, 1 }, { 512, 384, kDepthFormatNone, kRTFormatARGB32, 0, 1 },
    { 256, 192, kDepthFormatNone, kRTFormatARGB32, 0, 1 }, { 128, 96, kDepthFormatNone, kRTFormatARGB32, 0, 1 },
    { 1024, 768, kDepthFormat24, kRTFormatARGBHalf, 0, 1 }, { 512, 512, kDepthFormat16, kRTFormatShadowMap, 0, 1 },
    { 1024, 768, kDepthFormat24, kRTFormatARGB32, 0, 4 }, { 256, 256, kDepthFormat24, kRTFormatARGB32, kRBCubemap, 1 },
    { 64, 64, kDepthFormatNone, kRTFormatR8, 0, 1 }, { 1024, 768, kDepthFormat24, kRTFormatDepth, kRBSampleOnlyDepth, 1 },
    { 512, 384, kDepthFormatNone, kRTFormatARGBHalf, 0, 1 }, { 32, 32, kDepthFormatNone, kRTFormatARGB32, 0, 1 },
};
const int kFrames[2][6] = { { 0, 9, 4, 1, 2, 6 }, { 3, 5, 7, 8, 10, 11 } };

struct PoolSetup
{
    GfxDeviceNull device;
};

PoolSetup& Pool()
{
    static PoolSetup* setup = []() {
        PoolSetup* made = new PoolSetup();
        EnsureAllClassesRegistered();
        RenderTextureMap::Initialize();
        InitRenderBufferManager();
        return made;
    }();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasMultiSample = true;
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextures = kNPOTFull;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
    for (int& mask : caps.msaaSampleMaskDepth)
        mask = -1;
    for (int& mask : caps.msaaSampleMask)
        mask = -1;
    SetGfxDevice(&setup->device);
    SetRealGfxDevice(&setup->device);
    return *setup;
}

RenderTexture* Get(const Request& r)
{
    return GetRenderBufferManager().GetTempBuffer(r.width, r.height, r.depth, r.color, r.flags, kRTReadWriteLinear, r.antiAliasing);
}

void BM_TempBufferFrame(benchmark::State& state)
{
    Pool();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* warm[12];
    for (int i = 0; i < 12; ++i)
        warm[i] = Get(kWarm[i]);
    for (RenderTexture* texture : warm)
        pool.ReleaseTempBuffer(texture);
    const int created = pool.GetCreatedCount();
    int frame = 0;
    for (auto _ : state)
    {
        for (int index : kFrames[frame++ & 1])
        {
            RenderTexture* texture = Get(kWarm[index]);
            benchmark::DoNotOptimize(texture);
            pool.ReleaseTempBuffer(texture);
        }
        pool.GarbageCollect(15);
    }
    if (pool.GetCreatedCount() != created || pool.GetFreeCount() != 12)
        state.SkipWithError("a request was not a reuse");
    pool.Cleanup();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
BENCHMARK(BM_TempBufferFrame);

// The baseline's record: the same key and the settings the reuse resets.
struct Record
{
    int width, height, depth, color, dimension;
    bool sRGB;
    int antiAliasing;
    bool depthSample;
    int stamp;
    TextureSettings settings;
    void* texture;
};

void BM_TempBufferFrame_Baseline(benchmark::State& state)
{
    std::vector<Record> free;
    std::set<void*> taken;
    std::vector<char> textures(12);
    int frame = 0;
    for (int i = 0; i < 12; ++i)
    {
        const Request& r = kWarm[i];
        free.push_back(Record{ r.width, r.height, r.depth, r.color, (r.flags & kRBCubemap) != 0 ? 4 : 2, false, r.antiAliasing,
                               (r.flags & kRBSampleOnlyDepth) != 0, 0, TextureSettings(), &textures[i] });
    }
    for (auto _ : state)
    {
        for (int index : kFrames[frame & 1])
        {
            const Request& r = kWarm[index];
            const int dimension = (r.flags & kRBCubemap) != 0 ? 4 : 2;
            const bool depthSample = (r.flags & kRBSampleOnlyDepth) != 0;
            void* texture = nullptr;
            for (size_t i = 0; i < free.size(); ++i)
            {
                Record& record = free[i];
                if (record.depth != r.depth || record.color != r.color || record.dimension != dimension || record.sRGB ||
                    record.antiAliasing != r.antiAliasing || record.depthSample != depthSample || record.width != r.width ||
                    record.height != r.height)
                    continue;
                record.settings.Reset();
                record.settings.m_WrapMode = 1;
                record.settings.m_Aniso = 0;
                texture = record.texture;
                Record moved = record;
                free.erase(free.begin() + (ptrdiff_t)i);
                taken.insert(texture);
                benchmark::DoNotOptimize(texture);
                // The return.
                taken.erase(texture);
                moved.stamp = frame;
                free.push_back(moved);
                break;
            }
        }
        ++frame;
        for (size_t i = 0; i < free.size();)
        {
            const int age = frame - free[i].stamp;
            if (age > 15 || age < 0)
                free.erase(free.begin() + (ptrdiff_t)i);
            else
                ++i;
        }
    }
    if (free.size() != 12)
        state.SkipWithError("a record expired");
}
BENCHMARK(BM_TempBufferFrame_Baseline);

// The OpenGL ES device on the machine's driver, made once; null without one.
GfxDeviceGLES* Device(benchmark::State& state)
{
    if (!GetTestContextGLES().valid)
    {
        state.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static GfxDeviceGLES* device = []() -> GfxDeviceGLES* {
        EnsureAllClassesRegistered();
        TextureIdMap::Initialize();
        RenderTextureMap::Initialize();
        SetTestShellRenderingAPI(3);
        GfxDeviceGLES* made = CreateGLESGfxDevice(kGfxLevelES31AEP);
        if (made == nullptr)
            return nullptr;
        made->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
        made->InvalidateState();
        return made;
    }();
    if (device == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return nullptr;
    }
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    return device;
}

void BM_RenderTextureCreateRelease(benchmark::State& state)
{
    GfxDeviceGLES* device = Device(state);
    if (device == nullptr)
        return;
    RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
    texture->SetWidth(256);
    texture->SetHeight(256);
    texture->SetColorFormat(kRTFormatARGB32);
    texture->SetDepthFormat(kDepthFormat24);
    for (auto _ : state)
    {
        if (!texture->Create())
        {
            state.SkipWithError("the render texture was not created");
            break;
        }
        texture->Release();
        device->GetApi().glFinish();
    }
    DestroySingleObject(texture);
    device->InvalidateState();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
BENCHMARK(BM_RenderTextureCreateRelease)->Unit(benchmark::kMicrosecond);

void BM_RenderTextureCreateRelease_Baseline(benchmark::State& state)
{
    GfxDeviceGLES* device = Device(state);
    if (device == nullptr)
        return;
    ApiGLES& api = device->GetApi();
    for (auto _ : state)
    {
        GLuint texture = 0, depth = 0, framebuffer = 0;
        api.glGenTextures(1, &texture);
        api.glBindTexture(GL_TEXTURE_2D, texture);
        api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.glGenRenderbuffers(1, &depth);
        api.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        api.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 256, 256);
        api.glGenFramebuffers(1, &framebuffer);
        api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        benchmark::DoNotOptimize(api.glCheckFramebufferStatus(GL_FRAMEBUFFER));
        api.glBindFramebuffer(GL_FRAMEBUFFER, GetTestContextGLES().framebuffer.framebuffer);
        api.glDeleteFramebuffers(1, &framebuffer);
        api.glDeleteRenderbuffers(1, &depth);
        api.glDeleteTextures(1, &texture);
        api.glFinish();
    }
    device->InvalidateState();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
BENCHMARK(BM_RenderTextureCreateRelease_Baseline)->Unit(benchmark::kMicrosecond);
}  // namespace
