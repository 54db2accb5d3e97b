// SetShadersThreadable with a 20-parameter table for 1,000 draws into one
// constant ring buffer, the ring reset each iteration; the baseline writes
// the same values at their offsets in a plain loop.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Platform/Metal/Metal.h"
#include "Platform/Metal/Testing/MetalJournal.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

namespace
{
    const int kDraws = 1000;
    const int kParams = 20;
    const int kBlock = 512;  // 320 bytes of constants, 256-byte aligned

    std::string FragmentSource()
    {
        std::string source = "#version 450\nlayout(set = 0, binding = 1) uniform FS { vec4 v[20]; };\n"
                             "layout(location = 0) out vec4 result;\nvoid main() { result = v[0] + v[19]; }\n";
        return source;
    }

    void Append(dynamic_array<unsigned char>& out, const void* bytes, size_t size)
    {
        const size_t at = out.size();
        out.resize_uninitialized(at + size);
        std::memcpy(out.data() + at, bytes, size);
    }

    // The device over the layer with a 64 x 64 back buffer, in an open pass.
    struct Scene
    {
        Scene()
        {
            TextureIdMap::Initialize();
            mtlDevice = mtl::Device::CreateSystemDefaultDevice();
            if (mtlDevice == nullptr)
                return;
            queue = mtlDevice->newCommandQueue();
            std::memset(static_cast<void*>(&color), 0, sizeof(color));
            color.width = color.height = 64;
            color.depth = color.samples = 1;
            color.dim = kTexDim2D;
            color.colorSurface = color.backBuffer = 1;
            mtl::TextureDescriptor desc;
            desc.width = desc.height = 64;
            desc.usage = mtl::TextureUsageRenderTarget;
            color.texture = mtlDevice->newTextureWithDescriptor(desc);
            TestShellMetal shell;
            shell.device = mtlDevice;
            shell.queue = queue;
            shell.color = &color;
            SetTestShellMetal(shell);
            device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice());
            SetGfxDevice(device);
            SetRealGfxDevice(device);

            const std::vector<uint32_t> words = mtl::testing::CompileGlsl("frag", FragmentSource(), nullptr, "xlatMtlMain");
            dynamic_array<unsigned char> code(kMemTempAlloc);
            Append(code, words.data(), words.size() * 4);
            CreateGpuProgramOutput output;
            program = CreateMetalShaderDadedoRoz(kShaderGpuProgramMetalFS, code, output);
            params.AddConstantBuffer("FS", kParams * 16);
            for (int i = 0; i < kParams; ++i)
                params.AddVectorParam(i * 16, kShaderParamFloat, 4, ("_Value" + std::to_string(i)).c_str(), 0, nullptr);
            params.MakeReady();
            const int32_t none = -1, zero = 0;
            Append(values, &none, 4);
            for (int i = 0; i < kParams; ++i)
            {
                const int32_t index = i;
                const float value[4] = { (float)i, 1.0F, 2.0F, 3.0F };
                Append(values, &index, 4);
                Append(values, value, 16);
                offsets.push_back(params.GetConstantBuffers()[0].params[(size_t)i].index);
            }
            Append(values, &none, 4);
            Append(values, &zero, 4);
            Append(values, &none, 4);

            metal::StartFrame(&color, nullptr);
            device->BeginFrame();
            device->Clear(1, ColorRGBAf(), 1.0F, 0);
        }
        ~Scene()
        {
            if (device == nullptr)
                return;
            device->EndFrame();
            device->PresentFrame();
            if (mtl::CommandBuffer* buffer = metal::PrepareEndFrame())
            {
                buffer->commit();
                buffer->waitUntilCompleted();
            }
            device->DestroyGpuProgram(program);
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            ZUVEV_DELETE(device, kMemGfxDevice);
            SetTestShellMetal(TestShellMetal());
            color.texture->release();
            queue->release();
            mtlDevice->release();
            pool.drain();
            TextureIdMap::Uninitialize();
        }

        // The ring starts over in a buffer the GPU is done with.
        void ResetRing()
        {
            metal::g_SafeFrame.store(metal::g_FrameCounter.load());
            device->StartFrameRendering(0);
        }

        mtl::AutoreleasePool pool;
        mtl::Device* mtlDevice = nullptr;
        mtl::CommandQueue* queue = nullptr;
        RenderSurfaceMetal color;
        GfxDeviceMetal* device = nullptr;
        GpuProgram* program = nullptr;
        GpuProgramParameters params;
        dynamic_array<unsigned char> values{ kMemTempAlloc };
        std::vector<int> offsets;
    };

    void BM_MetalApplyConstants(benchmark::State& state)
    {
        Scene scene;
        if (scene.device == nullptr)
        {
            state.SkipWithError("no Vulkan device");
            return;
        }
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const unsigned char* values[kShaderTypeCount] = {};
        programs[kShaderFragment] = scene.program;
        params[kShaderFragment] = &scene.params;
        values[kShaderFragment] = scene.values.data();
        for (auto _ : state)
        {
            scene.ResetRing();
            for (int draw = 0; draw < kDraws; ++draw)
                scene.device->SetShadersThreadable(programs, params, values);
            benchmark::DoNotOptimize(scene.device->GetConstantBuffers().GetStageData(kShaderFragment)[0]);
        }
        state.SetItemsProcessed(state.iterations() * kDraws);
    }
    BENCHMARK(BM_MetalApplyConstants)->Unit(benchmark::kMicrosecond);

    void BM_MetalApplyConstants_Baseline(benchmark::State& state)
    {
        Scene scene;
        if (scene.device == nullptr)
        {
            state.SkipWithError("no Vulkan device");
            return;
        }
        std::vector<uint8_t> ring(ConstantBuffersMetal::kBufferSize);
        for (auto _ : state)
        {
            for (int draw = 0; draw < kDraws; ++draw)
            {
                uint8_t* block = ring.data() + draw * kBlock;
                const unsigned char* cursor = scene.values.data() + 4;
                for (int i = 0; i < kParams; ++i, cursor += 20)
                    std::memcpy(block + scene.offsets[(size_t)i], cursor + 4, 16);
            }
            benchmark::DoNotOptimize(ring.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kDraws);
    }
    BENCHMARK(BM_MetalApplyConstants_Baseline)->Unit(benchmark::kMicrosecond);
}
