// Setting up a material's pass against making the same device calls directly,
// and a change to a material whose data a render job holds against copying
// the sheet by hand with the same two atomic operations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

using DadedoRoz::FastPropertyName;
using Zuvev::Material;

namespace
{
    // Two textures, three colours and a blend factor from a property, with a
    // keyword variant.
    const char kShaderText[] =
        "Shader \"Bench/Material\" { Properties {"
        " _MainTex (\"Main\", 2D) = \"white\" { } _DetailTex (\"Detail\", 2D) = \"gray\" { }"
        " _Color (\"Colour\", Color) = (1, 1, 1, 1) _TintColor (\"Tint\", Color) = (1, 0, 0, 1) _RimColor (\"Rim\", Color) = (0, 0, 1, 1)"
        " _SrcBlend (\"Src\", Float) = 5 }"
        " SubShader { Pass { Blend [_SrcBlend] OneMinusSrcAlpha"
        " Program \"vp\" {"
        "  SubProgram \"gles gles3 \" { \"void main() { }\" Vector 0 [_Color] Vector 16 [_TintColor] Vector 32 [_RimColor]"
        "   SetTexture 0 [_MainTex] 2D 0 SetTexture 1 [_DetailTex] 2D 1 }"
        "  SubProgram \"gles gles3 \" { Keywords { \"GLOW_ON\" } \"void main() { }\" Vector 0 [_Color] Vector 16 [_TintColor]"
        "   Vector 32 [_RimColor] SetTexture 0 [_MainTex] 2D 0 SetTexture 1 [_DetailTex] 2D 1 } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } SubProgram \"gles gles3 \" { Keywords { \"GLOW_ON\" } \"\" } } } } }";

    struct Scene
    {
        RecordingGfxDevice device;
        Shader* shader = nullptr;
        Material* material = nullptr;
        DadedoRoz::Pass* pass = nullptr;

        Scene()
        {
            EnsureAllClassesRegistered();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            shader = CreateObjectFromCode<Shader>();
            shader->SetScript(kShaderText);
            material = Material::CreateMaterial(shader, 0);
            material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F));
            material->EnableKeyword("GLOW_ON");
            DadedoRoz::IntShader* runtime = shader->GetShader();
            pass = runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetActiveSubShader().GetPass(0) : nullptr;
        }
        ~Scene()
        {
            DestroySingleObject(material);
            DestroySingleObject(shader);
            SetGfxDevice(nullptr);
        }
        bool Usable(benchmark::State& state) const
        {
            if (pass != nullptr && shader->IsSupported())
                return true;
            state.SkipWithError("the benchmark shader did not build");
            return false;
        }
    };

    Scene& GetScene()
    {
        static Scene scene;
        return scene;
    }
}

static void BM_MaterialSetPass(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.Usable(state))
        return;
    ShaderPassContext& context = GetSharedPassContext();
    scene.material->SetPassFast(scene.pass, context, scene.shader, 0);  // the variant is cached, the states made
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.material->SetPassFast(scene.pass, context, scene.shader, 0));
}
BENCHMARK(BM_MaterialSetPass);

// The calls the pass makes, made directly with what it found once.
static void BM_MaterialSetPass_Baseline(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.Usable(state))
        return;
    ShaderPassContext& context = GetSharedPassContext();
    scene.material->SetPassFast(scene.pass, context, scene.shader, 0);
    SharedMaterialData& data = scene.material->GetSharedMaterialData();
    DadedoRoz::ShaderState& block = scene.pass->GetState();
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    dynamic_array<unsigned char> buffers[kShaderTypeCount];
    const unsigned char* bufferPointers[kShaderTypeCount] = {};
    DadedoRoz::SubProgram* subs[kShaderTypeCount] = {};
    ShaderKeywordSet keywords = context.m_Keywords;
    keywords.Add(data.m_KeywordSet);
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        if (DadedoRoz::Program* program = block.GetProgram((ShaderType)stage))
        {
            ShaderKeywordSet matched;
            ShaderSnippetResult result;
            subs[stage] = program->GetMatchingSubProgram(scene.shader->GetShader(), scene.pass, keywords, matched, result);
        }
    }
    const DadedoRoz::ShaderState::DeviceStates* states = nullptr;
    for (const DadedoRoz::ShaderState::DeviceStates& entry : block.GetDeviceStates())
        if (entry.key == data.m_StateKeyHash)
            states = &entry;
    if (states == nullptr)
    {
        state.SkipWithError("no device states for the material's key");
        return;
    }
    GfxThreadableDevice& device = scene.device;
    for (auto _ : state)
    {
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            if (subs[stage] == nullptr)
                continue;
            programs[stage] = subs[stage]->GetGpuProgram();
            params[stage] = &subs[stage]->GetParams();
            buffers[stage].resize_uninitialized(0);
            params[stage]->PrepareValues(&data.m_Properties, &context.m_GlobalProperties, buffers[stage]);
            bufferPointers[stage] = buffers[stage].data();
        }
        device.SetShadersThreadable(programs, params, bufferPointers);
        device.SetBlendState(states->blend);
        device.SetDepthState(states->depth);
        device.SetRasterState(states->raster);
        device.SetStencilState(states->stencil, 0);
        benchmark::DoNotOptimize(programs);
    }
}
BENCHMARK(BM_MaterialSetPass_Baseline);

static void BM_MaterialCopyOnWrite(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.Usable(state))
        return;
    Material& material = *scene.material;
    const FastPropertyName color("_TintColor");
    SharedMaterialData* held = material.AcquireSharedMaterialData();
    float value = 0.0F;
    for (auto _ : state)
    {
        value += 1.0F / 1024.0F;
        material.SetColor(color, ColorRGBAf(value, 0.0F, 0.0F, 1.0F));  // the held data: a copy
        held->Release(kMemMaterial);
        held = material.AcquireSharedMaterialData();
    }
    held->Release(kMemMaterial);
}
BENCHMARK(BM_MaterialCopyOnWrite);

// The same work by hand: copy the sheet, set one vector, the reference
// count's two atomic operations.
static void BM_MaterialCopyOnWrite_Baseline(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.Usable(state))
        return;
    const ShaderPropertySheet& source = scene.material->GetSharedMaterialData().m_Properties;
    const FastPropertyName color("_TintColor");
    std::atomic<int> count(1);
    float value = 0.0F;
    for (auto _ : state)
    {
        value += 1.0F / 1024.0F;
        ShaderPropertySheet* copy = ZUVEV_NEW(ShaderPropertySheet, kMemMaterial)(kMemMaterial, source);
        copy->SetVector(color, Vector4f(value, 0.0F, 0.0F, 1.0F));
        count.fetch_sub(1, std::memory_order_acq_rel);
        count.fetch_add(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        benchmark::DoNotOptimize(copy);
        ZUVEV_DELETE(copy, kMemMaterial);
    }
}
BENCHMARK(BM_MaterialCopyOnWrite_Baseline);
