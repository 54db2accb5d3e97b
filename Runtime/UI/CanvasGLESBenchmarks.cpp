// BM_CanvasOverlayFrame: a frame of an overlay canvas of 2,000 image quads
// with one colour changed (the renderer synchronisation, the job chain and
// the overlay step through the "UI/Default" material) into a 256 x 256
// target on the machine's driver, glFinish. Baseline: the same vertices
// filled on the CPU, one glBufferData, one glDrawElements with the same
// program text and texture, glFinish.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderersGLESTestFixture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/Testing/CornerRect.h"
#include "Runtime/UI/UIJobs.h"
#include "Runtime/UI/UIVertex.h"

namespace
{
    const int kTargetSize = 256;
    const int kQuads = 2000;

    // The GLSL of the shader text's program (both stages in one string).
    std::string ProgramText(const std::string& shader)
    {
        const std::string open = "SubProgram \"gles gles3 \" {\n\"";
        const size_t begin = shader.find(open);
        if (begin == std::string::npos)
            return std::string();
        const size_t from = begin + open.size();
        return shader.substr(from, shader.find("\"\n", from) - from);
    }

    struct Bench
    {
        GfxDeviceGLES* device = nullptr;
        GLuint framebuffer = 0;
        GLuint targetTexture = 0;
        ScopedJobWorkers* workers = nullptr;
        TestScreenManager screen{kTargetSize, kTargetSize};
        UI::Canvas* canvas = nullptr;
        Texture2D* texture = nullptr;
        std::vector<UI::CanvasRenderer*> renderers;
        std::string program;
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
            EnsureObjectLifecycleInitialized();
            made->workers = new ScopedJobWorkers(4);
            TextureIdMap::Initialize();
            made->device = CreateBenchmarkDeviceGLES(kTargetSize, made->framebuffer, made->targetTexture);
            DadedoRoz::InitDadedoRoz();
            SetScreenManager(&made->screen);

            const std::string text = ReadSourceFile("Tools/BuiltinResources/Shaders/UI-Default.shader");
            made->program = ProgramText(text);
            Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            BuiltShaderSource built;
            if (!BuildShaderSource(text, built))
                return made;
            ShaderAssetLayout layout(built, built.name);
            ReadStoredLayoutInto(*shader, layout);
            shader->AwakeFromLoad(kDidLoadFromDisk);
            Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);

            made->texture = CreateObjectFromCode<Texture2D>();
            made->texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0);
            for (int i = 0; i < 4; ++i)
                made->texture->SetPixel(0, i % 2, i / 2, ColorRGBAf(0.2F + 0.2F * i, 0.8F, 0.6F, 1.0F));
            made->texture->SetFilterMode(0);
            made->texture->Apply(false, false);

            Zuvev::GameObject& root = MakeCornerRect("Canvas", nullptr, 0, 0, kTargetSize, kTargetSize);
            made->canvas = static_cast<UI::Canvas*>(AddComponent(root, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
            made->canvas->m_RenderMode = UI::kScreenSpaceOverlay;
            made->canvas->m_RectTransformDirty = true;
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 8, 0), Vector3f(8, 8, 0), Vector3f(8, 0, 0)};
            const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            const ColorRGBA32 white(255, 255, 255, 255);
            const ColorRGBA32 colors[4] = {white, white, white, white};
            const uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
            mesh->SetVertices(positions, 4);
            mesh->SetColors(colors, 4);
            mesh->SetUv(0, uvs, 4);
            mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            mesh->RecalculateBounds();
            uint32_t seed = 12345;
            auto next = [&seed]() {
                seed = seed * 1664525u + 1013904223u;
                return (float)(seed >> 8) / (float)(1u << 24);
            };
            for (int i = 0; i < kQuads; ++i)
            {
                Zuvev::GameObject& image = MakeCornerRect("Image", &root.GetComponentTransform(), next() * (kTargetSize - 8), next() * (kTargetSize - 8), 8, 8);
                UI::CanvasRenderer& renderer =
                    *static_cast<UI::CanvasRenderer*>(AddComponent(image, UI::CanvasRenderer::GetClassIDStatic(), nullptr, nullptr));
                renderer.SetMesh(mesh);
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(material, 0);
                renderer.SetTexture(made->texture);
                renderer.SetColor(ColorRGBAf(0.5F + 0.5F * next(), 0.5F + 0.5F * next(), 1.0F, 1.0F));
                made->renderers.push_back(&renderer);
            }
            gPlayerLoopCallbacks.WillRenderCanvases();
            UI::WaitOnBatchGeneration(made->canvas->m_Batches);
            return made;
        }();
        if (bench->canvas == nullptr || bench->program.empty())
        {
            state.SkipWithError("the UI shader did not build");
            return nullptr;
        }
        return bench;
    }
}

static void BM_CanvasOverlayFrame(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GfxDeviceGLES& device = *bench->device;
    device.InvalidateState();
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        bench->renderers[(size_t)(frame % kQuads)]->SetColor(ColorRGBAf(1.0F, 0.5F, (float)(frame % 2), 1.0F));
        gPlayerLoopCallbacks.WillRenderCanvases();
        device.BeginFrame();
        device.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        gPlayerLoopCallbacks.CanvasManagerRenderOverlays(0);
        device.EndFrame();
        device.GetApi().glFinish();
    }
    if (bench->canvas->m_Batches.batches.empty())
        state.SkipWithError("nothing was drawn");
    device.InvalidateState();
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_CanvasOverlayFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_CanvasOverlayFrame_Baseline(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    ApiGLES& api = bench->device->GetApi();
    bench->device->InvalidateState();
    const GLuint program = BaselineProgramGLES(api, bench->program.c_str());
    if (program == 0)
    {
        state.SkipWithError("the program text did not link");
        return;
    }
    const GLint mvp = api.glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint sampler = api.glGetUniformLocation(program, "_MainTex");
    const GLint sampleAdd = api.glGetUniformLocation(program, "_TextureSampleAdd");
    const GLint useClip = api.glGetUniformLocation(program, "_UseClipRect");
    const GLint alphaClip = api.glGetUniformLocation(program, "_AlphaClipOn");
    const Matrix4x4f projection = bench->canvas->GetProjectionMatrix();

    std::vector<uint16_t> indices;
    for (int i = 0; i < kQuads; ++i)
        for (uint16_t index : {0, 1, 2, 2, 3, 0})
            indices.push_back((uint16_t)(index + 4 * i));
    std::vector<UI::UIVertex> vertices((size_t)kQuads * 4);
    GLuint buffers[2];
    MakeBaselineBuffersGLES(api, indices, buffers);
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(0, 8, 0), Vector3f(8, 8, 0), Vector3f(8, 0, 0)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        bench->renderers[(size_t)(frame % kQuads)]->SetColor(ColorRGBAf(1.0F, 0.5F, (float)(frame % 2), 1.0F));
        UI::UIVertex* out = vertices.data();
        for (UI::CanvasRenderer* renderer : bench->renderers)
        {
            Matrix4x4f m;
            MultiplyMatrices3x4(bench->canvas->m_Data.canvasMatrix, renderer->GetComponentTransform().GetLocalToWorldMatrix(), m);
            const ColorRGBA32 color(renderer->GetColor());
            for (int v = 0; v < 4; ++v)
                *out++ = {m.MultiplyPoint3(corners[v]), Vector3f(0, 0, -1), color, uvs[v], Vector2f(0, 0), Vector4f(1, 0, 0, -1)};
        }
        api.glBindFramebuffer(GL_FRAMEBUFFER, bench->framebuffer);
        api.glViewport(0, 0, kTargetSize, kTargetSize);
        api.glDisable(GL_CULL_FACE);
        api.glDisable(GL_DEPTH_TEST);
        api.glEnable(GL_BLEND);
        api.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        api.glClearColor(0, 0, 0, 1);
        api.glClear(GL_COLOR_BUFFER_BIT);
        api.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        api.glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UI::UIVertex), vertices.data(), GL_DYNAMIC_DRAW);
        api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        api.glUseProgram(program);
        api.glUniformMatrix4fv(mvp, 1, GL_FALSE, projection.GetPtr());
        api.glUniform1i(sampler, 0);
        const float zeros[4] = {0, 0, 0, 0};
        api.glUniform4fv(sampleAdd, 1, zeros);
        api.glUniform1fv(useClip, 1, zeros);
        api.glUniform1fv(alphaClip, 1, zeros);
        api.glActiveTexture(GL_TEXTURE0);
        api.glBindTexture(GL_TEXTURE_2D, gles::GetGLTexture(bench->texture->GetTextureID()));
        DrawBaselineTrianglesGLES(api, sizeof(UI::UIVertex), offsetof(UI::UIVertex, color), offsetof(UI::UIVertex, uv0), (GLsizei)indices.size());
    }
    api.glDeleteBuffers(2, buffers);
    api.glDeleteProgram(program);
    bench->device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_CanvasOverlayFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
