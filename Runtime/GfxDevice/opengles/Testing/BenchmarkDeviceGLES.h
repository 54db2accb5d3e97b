#pragma once
// Benchmark support of the OpenGL ES layer (never linked into the player):
//
// - CreateBenchmarkDeviceGLES: the device on the test context, current and
//   real, drawing into a size x size framebuffer of its own.
// - BeginOpaqueFrameGLES: what a pass sets for the benchmarks' draws: that
//   target's viewport, no culling, opaque writes, identity camera.
// - BenchmarkProgramGLES: the device's program for a GLSL text holding both
//   stages, with its values prepared from a sheet.
// - BaselineProgramGLES, MakeBaselineBuffersGLES, DrawBaselineTrianglesGLES:
//   the raw GL a baseline draws with.
//
// Threads: the benchmark's main thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

inline GfxDeviceGLES* CreateBenchmarkDeviceGLES(int size, GLuint& framebuffer, GLuint& targetTexture)
{
    SetTestShellRenderingAPI(3);
    GfxDeviceGLES* device = CreateGLESGfxDevice(kGfxLevelES31AEP);
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    ApiGLES& api = device->GetApi();
    api.glGenTextures(1, &targetTexture);
    api.glBindTexture(GL_TEXTURE_2D, targetTexture);
    api.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    api.glGenFramebuffers(1, &framebuffer);
    api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
    device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, framebuffer);
    device->InvalidateState();
    return device;
}

inline void BeginOpaqueFrameGLES(GfxDeviceGLES& device, int size)
{
    device.InvalidateState();
    device.BeginFrame();
    device.SetViewport(RectT<int>(0, 0, size, size));
    device.DisableScissor();
    GfxRasterState raster;
    std::memset(&raster, 0, sizeof(raster));
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxBlendState blend;
    std::memset(&blend, 0, sizeof(blend));
    blend.renderTargetWriteMask = 15;
    blend.srcBlend = blend.srcBlendAlpha = 1;  // one, zero: opaque
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetProjectionMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
    device.SetViewMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
}

// A baseline's program: the text compiled and linked by hand with the
// device's attribute locations; 0 when it does not link.
inline GLuint BaselineProgramGLES(ApiGLES& api, const char* text)
{
    auto compile = [&](GLenum stage, const char* define) {
        const std::string source = std::string("#define ") + define + "\n" + text;
        const char* sources[1] = { source.c_str() };
        GLuint shader = api.glCreateShader(stage);
        api.glShaderSource(shader, 1, sources, nullptr);
        api.glCompileShader(shader);
        return shader;
    };
    GLuint vertex = compile(GL_VERTEX_SHADER, "VERTEX");
    GLuint fragment = compile(GL_FRAGMENT_SHADER, "FRAGMENT");
    GLuint program = api.glCreateProgram();
    api.glAttachShader(program, vertex);
    api.glAttachShader(program, fragment);
    api.glBindAttribLocation(program, 0, "_glesVertex");
    api.glBindAttribLocation(program, 1, "_glesColor");
    api.glBindAttribLocation(program, 3, "_glesMultiTexCoord0");
    api.glLinkProgram(program);
    api.glDeleteShader(vertex);
    api.glDeleteShader(fragment);
    GLint linked = 0;
    api.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        api.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A baseline's buffers: buffers[0] for the vertices, buffers[1] the 16-bit
// indices, uploaded once and left bound.
inline void MakeBaselineBuffersGLES(ApiGLES& api, const std::vector<uint16_t>& indices, GLuint buffers[2])
{
    api.glGenBuffers(2, buffers);
    api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    api.glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
}

// A baseline's draw, program, uniforms and texture set: the bound vertex
// buffer's vertices (3 floats of position at 0, 4 bytes of colour at
// colorOffset, 2 floats of texture coordinates at uvOffset, stride bytes
// apart) at the attribute locations of BaselineProgramGLES, indexCount
// indices of the bound 16-bit index buffer as triangles, glFinish.
inline void DrawBaselineTrianglesGLES(ApiGLES& api, GLsizei stride, size_t colorOffset, size_t uvOffset, GLsizei indexCount)
{
    api.glEnableVertexAttribArray(0);
    api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    api.glEnableVertexAttribArray(1);
    api.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(colorOffset));
    api.glEnableVertexAttribArray(3);
    api.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
    api.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    api.glFinish();
}

struct BenchmarkProgramGLES
{
    BenchmarkProgramGLES(const char* text, const ShaderPropertySheet& sheet)
    {
        dynamic_array<unsigned char> source(kMemTempAlloc);
        source.assign(reinterpret_cast<const unsigned char*>(text), reinterpret_cast<const unsigned char*>(text) + std::strlen(text));
        program = ZUVEV_NEW(GlslGpuProgramGLES, kMemShader)(kShaderGpuProgramGLES3, source, output);
        ShaderPropertySheet global;
        if (output.params != nullptr)
            output.params->PrepareValues(&sheet, &global, values);
    }
    ~BenchmarkProgramGLES() { GetRealGfxDevice().DestroyGpuProgram(program); }
    BenchmarkProgramGLES(const BenchmarkProgramGLES&) = delete;
    BenchmarkProgramGLES& operator=(const BenchmarkProgramGLES&) = delete;
    bool Usable() const { return program != nullptr && program->IsSupported() && output.params != nullptr; }
    void Use(GfxDeviceGLES& device) const
    {
        GpuProgram* stages[kShaderTypeCount] = { program };
        const GpuProgramParameters* params[kShaderTypeCount] = { output.params };
        const unsigned char* buffers[kShaderTypeCount] = { values.data() };
        device.SetShadersThreadable(stages, params, buffers);
    }

    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    dynamic_array<unsigned char> values{ kMemTempAlloc };
};
