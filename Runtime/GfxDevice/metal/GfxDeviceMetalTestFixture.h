#pragma once
// For the Metal device's tests (test code only): the device made over the
// machine's Vulkan driver with the recording shell answering the Metal calls
// (a 64 x 64 RGBA8 back buffer with a depth and a stencil texture), current
// and real; programs from GLSL; frames committed and waited for; the call
// journal and the back buffer's pixels.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Device/ShellPlayer.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/Metal/Metal.h"
#include "Platform/Metal/Testing/MetalJournal.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderPassMetal.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace metaltest
{
    struct Rgba
    {
        uint8_t r, g, b, a;
    };

    // Position at location 0 (component 12), the MVP in the vertex constants.
    inline const char* VertexSource()
    {
        return R"(#version 450
layout(set = 0, binding = 0) uniform VS { mat4 mvp; };
layout(location = 0) in vec3 position;
void main() { gl_Position = mvp * vec4(position, 1.0); }
)";
    }
    // The colour at offset 0 of the fragment constants.
    inline const char* FragmentSource()
    {
        return R"(#version 450
layout(set = 0, binding = 1) uniform FS { vec4 color; };
layout(location = 0) out vec4 result;
void main() { result = color; }
)";
    }

    // One program with its table and prepared values.
    struct Stage
    {
        GpuProgramMetal* program = nullptr;
        GpuProgramParameters params;
        dynamic_array<unsigned char> values;
    };

    inline void AppendInt(dynamic_array<unsigned char>& out, int32_t value)
    {
        const size_t at = out.size();
        out.resize_uninitialized(at + 4);
        std::memcpy(out.data() + at, &value, 4);
    }
    inline void AppendFloats(dynamic_array<unsigned char>& out, const float* values, int count)
    {
        const size_t at = out.size();
        out.resize_uninitialized(at + (size_t)count * 4);
        std::memcpy(out.data() + at, values, (size_t)count * 4);
    }
}

class GfxDeviceMetalTest : public ::testing::Test
{
protected:
    enum { kSize = 64 };

    void SetUp() override
    {
        TextureIdMap::Initialize();
        m_Mtl = mtl::Ref<mtl::Device>::adopt(mtl::Device::CreateSystemDefaultDevice());
        ASSERT_TRUE(m_Mtl) << "no Vulkan 1.3 device (mesa-vulkan-drivers)";
        m_Queue = mtl::Ref<mtl::CommandQueue>::adopt(m_Mtl->newCommandQueue());
        std::memset(static_cast<void*>(&shellColor), 0, sizeof(shellColor));
        std::memset(static_cast<void*>(&shellDepth), 0, sizeof(shellDepth));
        DescribeShellSurface(shellColor, true);
        DescribeShellSurface(shellDepth, false);
        shellColor.texture = MakeTexture(mtl::PixelFormatRGBA8Unorm);
        shellDepth.texture = MakeTexture(mtl::PixelFormatDepth32Float);
        shellDepth.texture2 = MakeTexture(mtl::PixelFormatStencil8);
        SetShellSystemCheck(true);
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedRealDevice = GetUncheckedRealGfxDevice();
        device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice());
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        // Clip space straight through (the camera would set them).
        device->SetProjectionMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
    }

    void TearDown() override
    {
        if (device == nullptr && !m_DeviceDestroyed)
            return;
        DestroyDevice();
        SetGfxDevice(m_SavedDevice);
        SetRealGfxDevice(m_SavedRealDevice);
        SetTestShellMetal(TestShellMetal());
        for (RenderSurfaceMetal* surface : { &shellColor, &shellDepth })
        {
            if (surface->texture != nullptr)
                surface->texture->release();
            if (surface->texture2 != nullptr)
                surface->texture2->release();
        }
        m_Pool.drain();
        TextureIdMap::Uninitialize();
    }

    // The device with this fixture's buffers and programs; a frame still
    // open is ended and waited for first.
    void DestroyDevice()
    {
        if (device == nullptr)
            return;
        if (metal::g_CurrentCommandBuffer != nullptr)
            EndFrame();
        DeleteBuffers();
        for (metaltest::Stage* stage : m_Stages)
        {
            device->DestroyGpuProgram(stage->program);
            delete stage;
        }
        m_Stages.clear();
        ZUVEV_DELETE(device, kMemGfxDevice);
        device = nullptr;
        m_DeviceDestroyed = true;
    }

    // The shell with this fixture's objects, answering the iOS 8.1 check so.
    void SetShellSystemCheck(bool ios81OrNewer)
    {
        TestShellMetal shell;
        shell.device = m_Mtl.get();
        shell.queue = m_Queue.get();
        shell.color = &shellColor;
        shell.depth = &shellDepth;
        shell.ios81OrNewer = ios81OrNewer;
        SetTestShellMetal(shell);
    }

    mtl::Texture* MakeTexture(mtl::PixelFormat format)
    {
        mtl::TextureDescriptor desc;
        desc.pixelFormat = format;
        desc.width = kSize;
        desc.height = kSize;
        desc.usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
        return m_Mtl->newTextureWithDescriptor(desc);
    }

    static void DescribeShellSurface(RenderSurfaceMetal& surface, bool color)
    {
        surface.width = kSize;
        surface.height = kSize;
        surface.depth = 1;
        surface.samples = 1;
        surface.dim = kTexDim2D;
        surface.colorSurface = color ? 1 : 0;
        surface.backBuffer = 1;
    }

    // The shell's frame: StartFrame, then the engine's BeginFrame.
    void BeginFrame()
    {
        metal::StartFrame(&shellColor, &shellDepth);
        device->BeginFrame();
    }
    // EndFrame, PresentFrame, the command buffer committed and waited for.
    void EndFrame()
    {
        device->EndFrame();
        device->PresentFrame();
        if (mtl::CommandBuffer* buffer = metal::PrepareEndFrame())
        {
            buffer->commit();
            buffer->waitUntilCompleted();
        }
        m_Pool.drain();
    }

    metaltest::Rgba Pixel(mtl::Texture* texture, int x, int y) const
    {
        metaltest::Rgba pixel{};
        texture->getBytes(&pixel, 4, mtl::Region{ { (uint32_t)x, (uint32_t)y, 0 }, { 1, 1, 1 } }, 0);
        return pixel;
    }
    metaltest::Rgba BackBufferPixel(int x, int y) const { return Pixel(shellColor.texture, x, y); }

    // A program of the stage from GLSL, with a constant buffer of the size.
    metaltest::Stage& MakeStage(const char* stage, const char* source, int constantBufferSize)
    {
        std::string log;
        const std::vector<uint32_t> words = mtl::testing::CompileGlsl(stage, source, &log, "xlatMtlMain");
        EXPECT_FALSE(words.empty()) << log;
        dynamic_array<unsigned char> bytes(kMemTempAlloc);
        bytes.resize_uninitialized(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        CreateGpuProgramOutput output;
        metaltest::Stage* made = new metaltest::Stage();
        made->program = static_cast<GpuProgramMetal*>(
            CreateMetalShaderDadedoRoz(std::string(stage) == "vert" ? kShaderGpuProgramMetalVS : kShaderGpuProgramMetalFS, bytes, output));
        if (constantBufferSize > 0)
            made->params.AddConstantBuffer(std::string(stage) == "vert" ? "VS" : "FS", constantBufferSize);
        m_Stages.push_back(made);
        return *made;
    }

    // The usual pair: MVP vertex program, colour fragment program.
    void MakeColorPrograms()
    {
        vertex = &MakeStage("vert", metaltest::VertexSource(), 64);
        vertex->params.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        vertex->params.MakeReady();
        metaltest::AppendInt(vertex->values, -1);
        metaltest::AppendInt(vertex->values, -1);
        metaltest::AppendInt(vertex->values, 0);
        metaltest::AppendInt(vertex->values, -1);
        fragment = &MakeStage("frag", metaltest::FragmentSource(), 16);
        fragment->params.AddVectorParam(0, kShaderParamFloat, 4, "_Color", 0, nullptr);
        fragment->params.MakeReady();
        SetColor(1, 1, 1, 1);
    }
    void SetColor(float r, float g, float b, float a)
    {
        const float color[4] = { r, g, b, a };
        fragment->values.clear();
        metaltest::AppendInt(fragment->values, -1);
        metaltest::AppendInt(fragment->values, 0);
        metaltest::AppendFloats(fragment->values, color, 4);
        metaltest::AppendInt(fragment->values, -1);
        metaltest::AppendInt(fragment->values, 0);
        metaltest::AppendInt(fragment->values, -1);
    }
    void SetShaders()
    {
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const unsigned char* values[kShaderTypeCount] = {};
        if (vertex != nullptr)
        {
            programs[kShaderVertex] = vertex->program;
            params[kShaderVertex] = &vertex->params;
            values[kShaderVertex] = vertex->values.data();
        }
        if (fragment != nullptr)
        {
            programs[kShaderFragment] = fragment->program;
            params[kShaderFragment] = &fragment->params;
            values[kShaderFragment] = fragment->values.data();
        }
        device->SetShadersThreadable(programs, params, values);
    }

    // A vertex buffer of positions (3 floats each) and its declaration.
    GfxBuffer* MakePositions(const std::vector<float>& positions, GfxBufferMode mode = kGfxBufferModeImmutable)
    {
        GfxBuffer* buffer = device->CreateVertexBuffer();
        device->UpdateBuffer(buffer, mode, kGfxBufferLabelDefault, positions.size() * 4, positions.data(), 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    VertexDeclaration* PositionDeclaration()
    {
        VertexChannelsInfo info = {};
        info.channels[kShaderChannelVertex].dimension = 3;
        return device->GetVertexDeclaration(info);
    }
    static ChannelAssigns PositionChannels()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, 12);
        return channels;
    }
    // A triangle covering the whole target (clip space).
    static std::vector<float> FullScreenTriangle() { return { -1, -1, 0, 3, -1, 0, -1, 3, 0 }; }

    // Draws the triangles of the buffer with the current programs and states.
    void DrawTriangles(GfxBuffer* positions, uint32_t vertexCount, uint32_t stride = 12)
    {
        VertexStreamSource stream;
        stream.buffer = positions;
        stream.stride = stride;
        DrawBuffersRange range;
        range.vertexCount = vertexCount;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, PositionDeclaration(), PositionChannels());
    }
    void DeleteBuffers()
    {
        for (GfxBuffer* buffer : m_Buffers)
            device->DeleteBuffer(buffer);
        m_Buffers.clear();
    }

    GfxDeviceMetal* device = nullptr;
    RenderSurfaceMetal shellColor;
    RenderSurfaceMetal shellDepth;
    metaltest::Stage* vertex = nullptr;
    metaltest::Stage* fragment = nullptr;

private:
    mtl::AutoreleasePool m_Pool;
    mtl::Ref<mtl::Device> m_Mtl;
    mtl::Ref<mtl::CommandQueue> m_Queue;
    GfxDevice* m_SavedDevice = nullptr;
    GfxDevice* m_SavedRealDevice = nullptr;
    std::vector<metaltest::Stage*> m_Stages;
    bool m_DeviceDestroyed = false;
    std::vector<GfxBuffer*> m_Buffers;
};
