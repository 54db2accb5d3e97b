// The device's draw path against a minimal raw-GL renderer doing the same
// work on the machine's driver: a frame of 2,000 textured sprites from one
// dynamic-VBO chunk, and 1,000 single-quad draws each with its own world
// matrix. Both sides draw into one 128x128 framebuffer with the same program
// text and texture; the sprite frame's pixels are compared once before timing.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/ShellPlayer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
const int kTargetSize = 128;
const int kSprites = 2000;
const int kDraws = 1000;

const char kSpriteShader[] =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesColor;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "varying vec2 uv;\n"
    "varying vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; tint = _glesColor; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "varying vec2 uv;\n"
    "varying vec4 tint;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv) * tint; }\n"
    "#endif\n";

const char kQuadShader[] =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform mat4 _Object2World;\n"
    "varying float shade;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; shade = fract((_Object2World * _glesVertex).x); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "varying float shade;\n"
    "void main() { gl_FragColor = vec4(shade, 1.0, 0.0, 1.0); }\n"
    "#endif\n";

// 24 bytes: position, texture coordinate, colour.
struct SpriteVertex
{
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

struct Bench
{
    GfxDeviceGLES* device = nullptr;
    GLuint framebuffer = 0;
    GLuint targetTexture = 0;
    TextureID texture = 0;
};

// The device on the test context, made once, drawing into a 128x128
// framebuffer of its own; null (the benchmark skipped) without a driver.
Bench* GetBench(benchmark::State& benchState)
{
    if (!GetTestContextGLES().valid)
    {
        benchState.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static Bench* bench = []() {
        Bench* made = new Bench();
        TextureIdMap::Initialize();
        made->device = CreateBenchmarkDeviceGLES(kTargetSize, made->framebuffer, made->targetTexture);
        // A 16x16 checker of two tints.
        unsigned char texels[16 * 16 * 4];
        for (int i = 0; i < 16 * 16; ++i)
        {
            const bool odd = ((i % 16) / 4 + (i / 64)) % 2 != 0;
            texels[i * 4 + 0] = odd ? 230 : 40;
            texels[i * 4 + 1] = odd ? 120 : 200;
            texels[i * 4 + 2] = odd ? 30 : 160;
            texels[i * 4 + 3] = 255;
        }
        made->texture = made->device->CreateTextureID();
        made->device->UploadTexture2D(made->texture, kTexDim2D, texels, sizeof(texels), 16, 16, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                                      kTexColorSpaceLinear);
        made->device->SetTextureParams(made->texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear,
                                       kShadowSamplingNone);
        return made;
    }();
    gGL = &bench->device->GetApi();
    return bench;
}

// What a pass sets: the target, no culling, opaque writes, identity camera.
void BeginDeviceFrame(GfxDeviceGLES& device) { BeginOpaqueFrameGLES(device, kTargetSize); }

using DeviceProgram = BenchmarkProgramGLES;


// 2,000 sprites of 8x8 pixels scattered over the target, each with a tint.
void MakeSprites(std::vector<SpriteVertex>& vertices, std::vector<uint16_t>& indices)
{
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (float)(seed >> 8) / (float)(1u << 24);
    };
    const float size = 16.0F / kTargetSize;
    for (int i = 0; i < kSprites; ++i)
    {
        const float x = -1.0F + next() * (2.0F - size), y = -1.0F + next() * (2.0F - size);
        const uint8_t r = (uint8_t)(128 + next() * 127), g = (uint8_t)(128 + next() * 127);
        const uint16_t base = (uint16_t)(vertices.size() % 65536);
        vertices.push_back({ x, y, 0, 0, 0, r, g, 255, 255 });
        vertices.push_back({ x, y + size, 0, 0, 1, r, g, 255, 255 });
        vertices.push_back({ x + size, y + size, 0, 1, 1, r, g, 255, 255 });
        vertices.push_back({ x + size, y, 0, 1, 0, r, g, 255, 255 });
        for (uint16_t k : { 0, 1, 2, 0, 2, 3 })
            indices.push_back((uint16_t)(base + k));
    }
}

VertexChannelsInfo SpriteLayout()
{
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    layout.channels[kShaderChannelTexCoord0].offset = 12;
    layout.channels[kShaderChannelTexCoord0].dimension = 2;
    layout.channels[kShaderChannelColor].offset = 20;
    layout.channels[kShaderChannelColor].format = kChannelFormatColor;
    layout.channels[kShaderChannelColor].dimension = 1;
    return layout;
}

std::vector<unsigned char> ReadTarget(ApiGLES& api, GLuint framebuffer)
{
    api.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<unsigned char> pixels((size_t)kTargetSize * kTargetSize * 4);
    api.glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// ---- sprite frame

struct SpriteFrame
{
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
};

void DeviceSpriteFrame(Bench& bench, const DeviceProgram& program, const SpriteFrame& sprites, VertexDeclaration* declaration)
{
    GfxDeviceGLES& device = *bench.device;
    device.BeginFrame();
    device.SetViewport(RectT<int>(0, 0, kTargetSize, kTargetSize));
    DynamicVBO::NextFrame();
    device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
    device.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (vbo.GetChunk(sizeof(SpriteVertex), (unsigned)sprites.vertices.size(), (unsigned)sprites.indices.size(), kPrimitiveTriangles, &chunk))
    {
        std::memcpy(chunk.vbPtr, sprites.vertices.data(), sprites.vertices.size() * sizeof(SpriteVertex));
        std::memcpy(chunk.ibPtr, sprites.indices.data(), sprites.indices.size() * 2);
        vbo.ReleaseChunk(chunk, (unsigned)sprites.vertices.size(), (unsigned)sprites.indices.size());
        program.Use(device);
        vbo.DrawChunk(chunk, *program.output.channelAssigns, SpriteLayout().GetChannelMask(), declaration);
    }
    device.EndFrame();
    device.GetApi().glFinish();
}

struct BaselineSprites
{
    BaselineSprites(ApiGLES& glApi, const SpriteFrame& sprites) : api(glApi)
    {
        program = BaselineProgramGLES(api, kSpriteShader);
        mvp = api.glGetUniformLocation(program, "glstate_matrix_mvp");
        sampler = api.glGetUniformLocation(program, "_MainTex");
        GLuint buffers[2];
        api.glGenBuffers(2, buffers);
        vertexBuffer = buffers[0];
        indexBuffer = buffers[1];
        api.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        api.glBufferData(GL_ARRAY_BUFFER, sprites.vertices.size() * sizeof(SpriteVertex), nullptr, GL_DYNAMIC_DRAW);
        api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        api.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sprites.indices.size() * 2, nullptr, GL_DYNAMIC_DRAW);
    }
    ~BaselineSprites()
    {
        GLuint buffers[2] = { vertexBuffer, indexBuffer };
        api.glDeleteBuffers(2, buffers);
        api.glDeleteProgram(program);
    }

    void Frame(const Bench& bench, const SpriteFrame& sprites)
    {
        api.glBindFramebuffer(GL_FRAMEBUFFER, bench.framebuffer);
        api.glViewport(0, 0, kTargetSize, kTargetSize);
        api.glDisable(GL_CULL_FACE);
        api.glDisable(GL_BLEND);
        api.glDisable(GL_DEPTH_TEST);
        api.glClearColor(0, 0, 0, 1);
        api.glClear(GL_COLOR_BUFFER_BIT);
        api.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        api.glBufferSubData(GL_ARRAY_BUFFER, 0, sprites.vertices.size() * sizeof(SpriteVertex), sprites.vertices.data());
        api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        api.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sprites.indices.size() * 2, sprites.indices.data());
        api.glUseProgram(program);
        const Matrix4x4f identity(Matrix4x4f::kIdentity);
        api.glUniformMatrix4fv(mvp, 1, GL_FALSE, identity.GetPtr());
        api.glUniform1i(sampler, 0);
        api.glActiveTexture(GL_TEXTURE0);
        api.glBindTexture(GL_TEXTURE_2D, gles::GetGLTexture(bench.texture));
        const GLsizei stride = sizeof(SpriteVertex);
        api.glEnableVertexAttribArray(0);
        api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        api.glEnableVertexAttribArray(3);
        api.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
        api.glEnableVertexAttribArray(1);
        api.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(20));
        api.glDrawElements(GL_TRIANGLES, (GLsizei)sprites.indices.size(), GL_UNSIGNED_SHORT, nullptr);
        api.glFinish();
    }

    ApiGLES& api;
    GLuint program = 0, vertexBuffer = 0, indexBuffer = 0;
    GLint mvp = -1, sampler = -1;
};

// Both sides once, before either is timed: the same pixels or an error.
bool SpritePixelsAgree(Bench& bench, const DeviceProgram& program, const SpriteFrame& sprites, VertexDeclaration* declaration)
{
    ApiGLES& api = bench.device->GetApi();
    BeginDeviceFrame(*bench.device);
    DeviceSpriteFrame(bench, program, sprites, declaration);
    const std::vector<unsigned char> ours = ReadTarget(api, bench.framebuffer);
    bench.device->InvalidateState();
    BaselineSprites baseline(api, sprites);
    baseline.Frame(bench, sprites);
    const std::vector<unsigned char> theirs = ReadTarget(api, bench.framebuffer);
    bench.device->InvalidateState();
    size_t lit = 0;
    for (size_t i = 0; i < ours.size(); i += 4)
        lit += ours[i + 2] != 0;
    return baseline.program != 0 && ours == theirs && lit > (size_t)kTargetSize * kTargetSize / 2;
}

void BM_GLESSpriteFrame(benchmark::State& benchState)
{
    Bench* bench = GetBench(benchState);
    if (bench == nullptr)
        return;
    GfxDeviceGLES& device = *bench->device;
    ShaderPropertySheet sheet;
    sheet.SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName("_MainTex"), bench->texture, kTexDim2D);
    DeviceProgram program(kSpriteShader, sheet);
    SpriteFrame sprites;
    MakeSprites(sprites.vertices, sprites.indices);
    VertexDeclaration* declaration = device.GetVertexDeclaration(SpriteLayout());
    if (!program.Usable() || !SpritePixelsAgree(*bench, program, sprites, declaration))
    {
        benchState.SkipWithError("the device and the raw renderer disagree on the sprite frame's pixels");
        return;
    }
    BeginDeviceFrame(device);
    for (auto _ : benchState)
        DeviceSpriteFrame(*bench, program, sprites, declaration);
    device.InvalidateState();
    benchState.SetItemsProcessed(benchState.iterations() * kSprites);
}

void BM_GLESSpriteFrame_Baseline(benchmark::State& benchState)
{
    Bench* bench = GetBench(benchState);
    if (bench == nullptr)
        return;
    SpriteFrame sprites;
    MakeSprites(sprites.vertices, sprites.indices);
    bench->device->InvalidateState();
    BaselineSprites baseline(bench->device->GetApi(), sprites);
    if (baseline.program == 0)
    {
        benchState.SkipWithError("the program text did not link");
        return;
    }
    for (auto _ : benchState)
        baseline.Frame(*bench, sprites);
    bench->device->InvalidateState();
    benchState.SetItemsProcessed(benchState.iterations() * kSprites);
}

// ---- draw calls

Matrix4x4f QuadWorld(int i)
{
    Matrix4x4f world(Matrix4x4f::kIdentity);
    world.m_Data[12] = -0.95F + 0.06F * (float)(i % 32);
    world.m_Data[13] = -0.95F + 0.06F * (float)((i / 32) % 32);
    return world;
}

struct QuadBuffers
{
    std::vector<SpriteVertex> vertices = { { 0, 0, 0, 0, 0, 255, 255, 255, 255 }, { 0, 0.05F, 0, 0, 1, 255, 255, 255, 255 },
                                           { 0.05F, 0.05F, 0, 1, 1, 255, 255, 255, 255 }, { 0.05F, 0, 0, 1, 0, 255, 255, 255, 255 } };
    std::vector<uint16_t> indices = { 0, 1, 2, 0, 2, 3 };
};

void BM_DrawCalls(benchmark::State& benchState)
{
    Bench* bench = GetBench(benchState);
    if (bench == nullptr)
        return;
    GfxDeviceGLES& device = *bench->device;
    DeviceProgram program(kQuadShader, ShaderPropertySheet());
    if (!program.Usable())
    {
        benchState.SkipWithError("the program text did not link");
        return;
    }
    const QuadBuffers quad;
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(vertexBuffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, quad.vertices.size() * sizeof(SpriteVertex),
                        quad.vertices.data(), 0);
    GfxBuffer* indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(indexBuffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, quad.indices.size() * 2, quad.indices.data(), 0);
    VertexStreamSource stream;
    stream.buffer = vertexBuffer;
    stream.stride = sizeof(SpriteVertex);
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    VertexDeclaration* declaration = device.GetVertexDeclaration(SpriteLayout());
    std::vector<Matrix4x4f> worlds;
    for (int i = 0; i < kDraws; ++i)
        worlds.push_back(QuadWorld(i));
    BeginDeviceFrame(device);
    program.Use(device);
    for (auto _ : benchState)
    {
        for (const Matrix4x4f& world : worlds)
        {
            device.SetWorldMatrix(world);
            device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, *program.output.channelAssigns);
        }
        device.GetApi().glFinish();
    }
    device.DeleteBuffer(vertexBuffer);
    device.DeleteBuffer(indexBuffer);
    device.InvalidateState();
    benchState.SetItemsProcessed(benchState.iterations() * kDraws);
}

void BM_DrawCalls_Baseline(benchmark::State& benchState)
{
    Bench* bench = GetBench(benchState);
    if (bench == nullptr)
        return;
    ApiGLES& api = bench->device->GetApi();
    bench->device->InvalidateState();
    const GLuint program = BaselineProgramGLES(api, kQuadShader);
    if (program == 0)
    {
        benchState.SkipWithError("the program text did not link");
        return;
    }
    const GLint mvp = api.glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint world = api.glGetUniformLocation(program, "_Object2World");
    const QuadBuffers quad;
    GLuint buffers[2];
    api.glGenBuffers(2, buffers);
    api.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    api.glBufferData(GL_ARRAY_BUFFER, quad.vertices.size() * sizeof(SpriteVertex), quad.vertices.data(), GL_STATIC_DRAW);
    api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    api.glBufferData(GL_ELEMENT_ARRAY_BUFFER, quad.indices.size() * 2, quad.indices.data(), GL_STATIC_DRAW);
    api.glBindFramebuffer(GL_FRAMEBUFFER, bench->framebuffer);
    api.glViewport(0, 0, kTargetSize, kTargetSize);
    api.glDisable(GL_CULL_FACE);
    api.glUseProgram(program);
    api.glEnableVertexAttribArray(0);
    api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    std::vector<Matrix4x4f> worlds;
    for (int i = 0; i < kDraws; ++i)
        worlds.push_back(QuadWorld(i));
    const Matrix4x4f viewProjection(Matrix4x4f::kIdentity);
    for (auto _ : benchState)
    {
        for (const Matrix4x4f& w : worlds)
        {
            const Matrix4x4f product = viewProjection * w;
            api.glUniformMatrix4fv(mvp, 1, GL_FALSE, product.GetPtr());
            api.glUniformMatrix4fv(world, 1, GL_FALSE, w.GetPtr());
            api.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        api.glFinish();
    }
    api.glDeleteBuffers(2, buffers);
    api.glDeleteProgram(program);
    bench->device->InvalidateState();
    benchState.SetItemsProcessed(benchState.iterations() * kDraws);
}
}

BENCHMARK(BM_GLESSpriteFrame);
BENCHMARK(BM_GLESSpriteFrame_Baseline);
BENCHMARK(BM_DrawCalls);
BENCHMARK(BM_DrawCalls_Baseline);
