// Image readback through the device against the plain glReadPixels of the
// same rectangle into the same memory, on the machine's driver.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Image/Image.h"

namespace
{
const int kReadSize = 256;

// One device for the process, over the test context; its 256x256 render
// texture cleared once. The benchmarks of the other files drive GL through
// an ApiGLES of their own, so each run here makes this device's GL cache
// true on entry and leaves GL at its defaults and gGL as it found them.
class ReadbackScope
{
public:
    explicit ReadbackScope(benchmark::State& benchState)
    {
        if (!GetTestContextGLES().valid)
        {
            benchState.SkipWithError("no OpenGL ES context on this machine");
            return;
        }
        m_Previous = gGL;
        static GfxDeviceGLES* const s_Device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        if (s_Device == nullptr)
        {
            benchState.SkipWithError("the OpenGL ES device could not be made");
            return;
        }
        device = s_Device;
        gGL = &device->GetApi();
        device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
        device->InvalidateState();
        static RenderSurfaceHandle s_Target = [this]() {
            TextureIdMap::Initialize();
            return device->CreateRenderColorSurface(device->CreateTextureID(), kReadSize, kReadSize, 1, 1, kTexDim2D, (RenderTextureFormat)0, 0);
        }();
        GfxRenderTargetSetup setup;
        gles::FillRenderTargetSetup(&setup, s_Target.object, nullptr);
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, kReadSize, kReadSize));
        device->Clear(1, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), 1.0F, 0);
    }

    ~ReadbackScope()
    {
        if (device == nullptr)
            return;
        device->InvalidateState();
        gGL = m_Previous;
    }

    GfxDeviceGLES* device = nullptr;

private:
    ApiGLES* m_Previous = nullptr;
};

void BM_ReadbackImage(benchmark::State& benchState)
{
    ReadbackScope scope(benchState);
    if (scope.device == nullptr)
        return;
    std::vector<unsigned char> pixels((size_t)kReadSize * kReadSize * 4);
    ImageReference image(kReadSize, kReadSize, kReadSize * 4, kTexFormatRGBA32, pixels.data());
    for (auto _ : benchState)
    {
        scope.device->ReadbackImage(image, 0, 0, kReadSize, kReadSize, 0, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    benchState.SetBytesProcessed(benchState.iterations() * (int64_t)pixels.size());
}

void BM_ReadbackImage_Baseline(benchmark::State& benchState)
{
    ReadbackScope scope(benchState);
    if (scope.device == nullptr)
        return;
    std::vector<unsigned char> pixels((size_t)kReadSize * kReadSize * 4);
    ApiGLES& api = scope.device->GetApi();
    scope.device->GetFramebuffer().Prepare();  // the render texture bound
    api.BindFramebuffer(gl::kReadFramebuffer, api.GetFramebufferBinding(gl::kDrawFramebuffer));
    for (auto _ : benchState)
    {
        api.glReadPixels(0, 0, kReadSize, kReadSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    benchState.SetBytesProcessed(benchState.iterations() * (int64_t)pixels.size());
}
}

BENCHMARK(BM_ReadbackImage);
BENCHMARK(BM_ReadbackImage_Baseline);
