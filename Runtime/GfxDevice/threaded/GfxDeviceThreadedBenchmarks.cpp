// Frame-like device calls through a threaded client onto the recording
// device counting only, timed until the render thread has passed a final CPU
// fence, against the same calls made on that device directly.
#include <benchmark/benchmark.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

namespace
{
    const int kCommandsPerDraw = 5;
    const int kDraws = 100000 / kCommandsPerDraw;
    const int kTexturesPerDraw = 21;  // a 252-byte block of texture bindings

    GfxThreadableDevice* MakeCountingDevice(GfxDeviceRenderer, bool)
    {
        RecordingGfxDevice* device = ZUVEV_NEW(RecordingGfxDevice, kMemGfxDevice)();
        device->SetCountingOnly(true);
        return device;
    }

    struct FrameScene
    {
        GfxTextureParam textures[kTexturesPerDraw];
        DrawBuffersRange range;
        VertexStreamSource stream;
        GfxBuffer* buffer = nullptr;
        VertexDeclaration* declaration = nullptr;
        const DeviceBlendState* blend[2] = {};

        explicit FrameScene(GfxDevice& device)
        {
            for (int i = 0; i < kTexturesPerDraw; ++i)
            {
                textures[i].textureID = i + 1;
                textures[i].unit = (int16_t)i;
            }
            range.vertexCount = 4;
            buffer = device.CreateVertexBuffer();
            const float vertices[12] = {};
            device.UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
            stream.buffer = buffer;
            stream.stride = 12;
            VertexChannelsInfo channels;
            channels.channels[kShaderChannelVertex].dimension = 3;
            declaration = device.GetVertexDeclaration(channels);
            GfxBlendState state = {};
            state.renderTargetWriteMask = 15;
            state.srcBlend = 1;
            blend[0] = device.CreateBlendState(state);
            state.srcBlend = 5;
            state.dstBlend = 10;
            blend[1] = device.CreateBlendState(state);
        }
    };

    void DrawFrame(GfxDevice& device, FrameScene& scene)
    {
        Matrix4x4f world;
        for (int i = 0; i < kDraws; ++i)
        {
            world[12] = (float)i;
            device.SetBlendState(scene.blend[i & 1]);
            device.SetViewport(RectT<int>(0, 0, 64 + (i & 7), 64));
            device.SetWorldMatrix(world);
            device.SetTextures(kShaderFragment, kTexturesPerDraw, scene.textures);
            device.DrawBuffers(nullptr, &scene.stream, 1, &scene.range, 1, scene.declaration, ChannelAssigns());
        }
    }

    void BM_ThreadedCommandStream(benchmark::State& state)
    {
        GfxDeviceWorker::SetRealDeviceMakerForTests(&MakeCountingDevice);
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererNone, GfxDeviceClient::kFlagThreaded);
        {
            FrameScene scene(*client);
            for (auto _ : state)
            {
                DrawFrame(*client, scene);
                client->WaitOnCPUFence(client->InsertCPUFence());
            }
            client->DeleteBuffer(scene.buffer);
        }
        ZUVEV_DELETE(client, kMemGfxDevice);
        GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
        SetRealGfxDevice(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        state.SetItemsProcessed(state.iterations() * kDraws * kCommandsPerDraw);
    }
    BENCHMARK(BM_ThreadedCommandStream)->Unit(benchmark::kMillisecond);

    void BM_ThreadedCommandStream_Baseline(benchmark::State& state)
    {
        RecordingGfxDevice device;
        device.SetCountingOnly(true);
        FrameScene scene(device);
        for (auto _ : state)
        {
            DrawFrame(device, scene);
            benchmark::DoNotOptimize(device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
        }
        device.DeleteBuffer(scene.buffer);
        state.SetItemsProcessed(state.iterations() * kDraws * kCommandsPerDraw);
    }
    BENCHMARK(BM_ThreadedCommandStream_Baseline)->Unit(benchmark::kMillisecond);
}
