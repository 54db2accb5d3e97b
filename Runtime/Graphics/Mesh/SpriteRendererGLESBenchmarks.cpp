// The sprite renderer's batched draw on the OpenGL ES device over the
// machine's driver against raw GL drawing the same quads: 2,000 four-vertex
// sprites of one texture and one program into a 256 x 256 framebuffer, each
// frame finished with glFinish. The batch's geometry jobs run on the job
// workers.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/ShellPlayer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
const int kTargetSize = 256;
const int kSprites = 2000;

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

// The sprite renderer's vertex layout: position, colour, texture coordinates.
struct DrawnVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The device on the test context drawing into a framebuffer of its own, the
// sprites' texture, 2,000 renderers of one 16 x 16 sprite (8 pixels wide on
// the target) scattered with their tints; null without a driver.
struct Bench
{
    GfxDeviceGLES* device = nullptr;
    GLuint framebuffer = 0;
    GLuint targetTexture = 0;
    Texture2D* texture = nullptr;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchInstanceData> entries;
};

Bench* GetBench(benchmark::State& state)
{
    if (!GetTestContextGLES().valid)
    {
        state.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static Bench* bench = []() {
        Bench* made = new Bench();
        EnsureAllClassesRegistered();
        // The geometry jobs run on the workers, as in the player.
        CreateJobSystem();
        TextureIdMap::Initialize();
        made->device = CreateBenchmarkDeviceGLES(kTargetSize, made->framebuffer, made->targetTexture);

        made->texture = CreateObjectFromCode<Texture2D>();
        made->texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 1, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                made->texture->SetPixel(0, x, y, ((x / 4 + y / 4) % 2) != 0 ? ColorRGBAf(0.9F, 0.5F, 0.1F, 1.0F) : ColorRGBAf(0.2F, 0.8F, 0.6F, 1.0F));
        made->texture->SetFilterMode(0);
        made->texture->Apply(false, false);
        made->sprite = CreateObjectFromCode<Sprite>();
        made->sprite->Initialize(made->texture, Rectf(0, 0, 16, 16), Vector2f(0.5F, 0.5F), 16.0F * kTargetSize / 16.0F, 0, kSpriteMeshTypeFullRect,
                                 Vector4f(), false, nullptr);
        made->sprite->AwakeFromLoad(kDefaultAwakeFromLoad);

        uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return (float)(seed >> 8) / (float)(1u << 24);
        };
        for (int i = 0; i < kSprites; ++i)
        {
            SpriteRenderer* renderer = static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Object::AllocateAndAssignInstanceID(renderer);
            renderer->SetSprite(made->sprite);
            renderer->SetColor(ColorRGBAf(0.5F + 0.5F * next(), 0.5F + 0.5F * next(), 1.0F, 1.0F));
            made->renderers.push_back(renderer);
            BatchInstanceData entry;
            entry.xform.SetTranslate(Vector3f(-0.97F + 1.94F * next(), -0.97F + 1.94F * next(), 0.0F));
            entry.renderer = renderer;
            entry.nodeIndex = BatchInstanceData::kNoNode;
            entry.subsetIndex = 0;
            entry.xformType = 0;
            made->entries.push_back(entry);
        }
        return made;
    }();
    return bench;
}
}

// RenderMultiple of the 2,000 sprites: the geometry jobs write them into one
// dynamic-VBO chunk, drawn once.
static void BM_SpriteBatch(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GfxDeviceGLES& device = *bench->device;
    ShaderPropertySheet sheet;
    sheet.SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName("_MainTex"), bench->texture->GetTextureID(), kTexDim2D);
    BenchmarkProgramGLES program(kSpriteShader, sheet);
    if (!program.Usable())
    {
        state.SkipWithError("the program text did not link");
        return;
    }
    BeginOpaqueFrameGLES(device, kTargetSize);
    const RenderMultipleMeshData data = { bench->entries.data(), (uint32_t)bench->entries.size(), true };
    for (auto _ : state)
    {
        device.BeginFrame();
        device.SetViewport(RectT<int>(0, 0, kTargetSize, kTargetSize));
        DynamicVBO::NextFrame();
        device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
        device.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        program.Use(device);
        bench->renderers[0]->RenderMultiple(data, *program.output.channelAssigns);
        device.EndFrame();
        device.GetApi().glFinish();
    }
    device.InvalidateState();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteBatch);

// Raw GL: the same matrices and colours applied on the CPU into one buffer,
// one glBufferData, one glDrawElements with the same program text and
// texture, glFinish.
static void BM_SpriteBatch_Baseline(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    ApiGLES& api = bench->device->GetApi();
    bench->device->InvalidateState();
    const GLuint program = BaselineProgramGLES(api, kSpriteShader);
    if (program == 0)
    {
        state.SkipWithError("the program text did not link");
        return;
    }
    const GLint mvp = api.glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint sampler = api.glGetUniformLocation(program, "_MainTex");

    const SharedSpriteRenderData& mesh = *bench->sprite->GetRenderDataForPlayMode().GetSharedData();
    std::vector<uint16_t> indices;
    for (int i = 0; i < kSprites; ++i)
        for (uint16_t index : mesh.indices)
            indices.push_back((uint16_t)(index + 4 * i));
    std::vector<DrawnVertex> vertices((size_t)kSprites * mesh.vertices.size());
    GLuint buffers[2];
    MakeBaselineBuffersGLES(api, indices, buffers);

    for (auto _ : state)
    {
        DrawnVertex* out = vertices.data();
        for (int i = 0; i < kSprites; ++i)
        {
            const Matrix4x4f& m = bench->entries[(size_t)i].xform;
            const uint32_t color = ColorRGBA32(bench->renderers[(size_t)i]->GetColor()).GetPacked();
            for (const SpriteVertex& v : mesh.vertices)
            {
                const Vector3f p = m.MultiplyPoint3(v.pos);
                *out++ = { p.x, p.y, p.z, color, v.uv.x, v.uv.y };
            }
        }
        api.glBindFramebuffer(GL_FRAMEBUFFER, bench->framebuffer);
        api.glViewport(0, 0, kTargetSize, kTargetSize);
        api.glDisable(GL_CULL_FACE);
        api.glDisable(GL_BLEND);
        api.glDisable(GL_DEPTH_TEST);
        api.glClearColor(0, 0, 0, 1);
        api.glClear(GL_COLOR_BUFFER_BIT);
        api.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        api.glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(DrawnVertex), vertices.data(), GL_DYNAMIC_DRAW);
        api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        api.glUseProgram(program);
        const Matrix4x4f identity(Matrix4x4f::kIdentity);
        api.glUniformMatrix4fv(mvp, 1, GL_FALSE, identity.GetPtr());
        api.glUniform1i(sampler, 0);
        api.glActiveTexture(GL_TEXTURE0);
        api.glBindTexture(GL_TEXTURE_2D, gles::GetGLTexture(bench->texture->GetTextureID()));
        DrawBaselineTrianglesGLES(api, sizeof(DrawnVertex), offsetof(DrawnVertex, color), offsetof(DrawnVertex, u), (GLsizei)indices.size());
    }
    api.glDeleteBuffers(2, buffers);
    api.glDeleteProgram(program);
    bench->device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteBatch_Baseline);
