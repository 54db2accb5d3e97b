// Executing a command buffer of global floats and clears against the same
// sheet writes and clears made directly.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    const int kFloats = 1000;
    const int kClears = 100;
    const int kNames = 64;

    // Ten floats (cycling over 64 names), then a clear, a hundred times.
    struct CommandBufferFixture
    {
        RecordingGfxDevice device;
        std::vector<DadedoRoz::FastPropertyName> names;
        RenderingCommandBuffer* buffer = nullptr;

        CommandBufferFixture()
        {
            EnsureAllClassesRegistered();
            DadedoRoz::InitDadedoRoz();
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            char text[32];
            for (int i = 0; i < kNames; ++i)
            {
                snprintf(text, sizeof(text), "_BenchFloat%d", i);
                names.push_back(DadedoRoz::FastPropertyName(text));
            }
            CommandStreamTestWriter writer;
            for (int i = 0; i < kFloats; ++i)
            {
                writer.Append(CommandStreamTestWriter::SetGlobalFloat(names[(size_t)(i % kNames)].index, (float)i));
                if (i % (kFloats / kClears) == kFloats / kClears - 1)
                    writer.Append(CommandStreamTestWriter::Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0));
            }
            buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Bench");
            writer.WriteTo(*buffer);
        }
    };

    CommandBufferFixture& GetFixture()
    {
        static CommandBufferFixture fixture;
        return fixture;
    }
}

static void BM_ExecuteCommandBuffer(benchmark::State& state)
{
    CommandBufferFixture& fixture = GetFixture();
    ShaderPassContext context;
    for (auto _ : state)
    {
        fixture.buffer->ExecuteCommandBuffer(context);
        benchmark::DoNotOptimize(context.m_GlobalProperties.GetPropertyCount());
    }
    state.SetItemsProcessed(state.iterations() * (kFloats + kClears));
}
BENCHMARK(BM_ExecuteCommandBuffer);

static void BM_ExecuteCommandBuffer_Baseline(benchmark::State& state)
{
    CommandBufferFixture& fixture = GetFixture();
    ShaderPassContext context;
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        for (int i = 0; i < kFloats; ++i)
        {
            context.m_GlobalProperties.SetFloat(fixture.names[(size_t)(i % kNames)], (float)i);
            if (i % (kFloats / kClears) == kFloats / kClears - 1)
                device.Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        }
        benchmark::DoNotOptimize(context.m_GlobalProperties.GetPropertyCount());
    }
    state.SetItemsProcessed(state.iterations() * (kFloats + kClears));
}
BENCHMARK(BM_ExecuteCommandBuffer_Baseline);
