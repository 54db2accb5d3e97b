// A cube blend into a 64-wide cube render texture on the recording device
// (counting only), against the same 42 immediate quads with the same
// property writes made straight on the device.
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/CubemapGPUUtility.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    const int kDestinationSize = 64;

    struct Fixture
    {
        RecordingGfxDevice device;
        Shader* shader = nullptr;
        Zuvev::Material* material = nullptr;  // the baseline's
        RenderTexture* a = nullptr;
        RenderTexture* b = nullptr;
        RenderTexture* destination = nullptr;

        Fixture()
        {
            EnsureAllClassesRegistered();
            ManagerContextInitializeClasses();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.hasRenderToTexture = true;
            caps.hasRenderToCubemap = true;
            caps.hasHiddenSurfaceRemoval = true;
            caps.hasMipmappedRenderTextures = true;
            caps.noCubeRenderTextureMips = false;
            caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
            ScriptMapper* registry = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, registry);
            shader = CreateObjectFromCode<Shader>();
            shader->SetScript("Shader \"Hidden/CubeBlend\" { Properties { _TexA (\"A\", Cube) = \"\" {} _TexB (\"B\", Cube) = \"\" {}"
                              " _value (\"Value\", Float) = 0.5 } SubShader { Pass {"
                              " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                              " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
            registry->AddShader(shader, "Hidden/CubeBlend");
            material = Zuvev::Material::CreateMaterial(shader, 61);
            a = MakeCube();
            b = MakeCube();
            destination = MakeCube();
        }
        static RenderTexture* MakeCube()
        {
            RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
            texture->SetWidth(kDestinationSize);
            texture->SetHeight(kDestinationSize);
            texture->SetDimension(kTexDimCube);
            texture->SetDepthFormat(kDepthFormatNone);
            texture->SetMipMap(true);
            texture->SetGenerateMips(false);
            texture->Create();
            return texture;
        }
    };

    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }
}

static void BM_CubemapBlend(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CubemapGPUBlend(fixture.a, fixture.b, 0.5F, fixture.destination));
    state.SetItemsProcessed(state.iterations() * 42);
}
BENCHMARK(BM_CubemapBlend);

static void BM_CubemapBlend_Baseline(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    GfxDevice& device = fixture.device;
    const DadedoRoz::FastPropertyName texA("_TexA"), texB("_TexB"), value("_value"), level("_Level");
    static const float kCorners[6][4][3] = {
        { { 1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 } },
        { { -1, 1, -1 }, { -1, 1, 1 }, { -1, -1, 1 }, { -1, -1, -1 } },
        { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } },
        { { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 }, { -1, -1, -1 } },
        { { -1, 1, 1 }, { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } },
        { { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 } },
    };
    const float z = 1.0F - 1.0F / 65536.0F;
    ShaderPropertySheet sheet;
    for (auto _ : state)
    {
        fixture.material->SetTexture(texA, fixture.a);
        fixture.material->SetTexture(texB, fixture.b);
        fixture.material->SetFloat(value, 0.5F);
        const ChannelAssigns* channels = fixture.material->SetPassSlow(0, GetSharedPassContext(), fixture.shader->GetActiveSubShaderIndex());
        for (int mip = 0, size = kDestinationSize; size > 0; size >>= 1, ++mip)
            for (int face = 0; face < 6; ++face)
            {
                sheet.SetFloat(level, (float)mip);
                RenderTexture::SetActive(fixture.destination, mip, face, 0);
                device.Clear(1, ColorRGBAf(1, 0, 0, 0), 1.0F, 0);
                LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
                device.SetShaderPropertiesCopied(sheet);
                sheet.Clear(true);
                const float (*c)[3] = kCorners[face];
                device.ImmediateBegin(kPrimitiveQuads, channels);
                device.ImmediateTexCoordAll(c[0][0], c[0][1], c[0][2]);
                device.ImmediateVertex(0.0F, 0.0F, z);
                device.ImmediateTexCoordAll(c[3][0], c[3][1], c[3][2]);
                device.ImmediateVertex(0.0F, 1.0F, z);
                device.ImmediateTexCoordAll(c[2][0], c[2][1], c[2][2]);
                device.ImmediateVertex(1.0F, 1.0F, z);
                device.ImmediateTexCoordAll(c[1][0], c[1][1], c[1][2]);
                device.ImmediateVertex(1.0F, 0.0F, z);
                device.ImmediateEnd();
            }
        RenderTexture::SetActive(nullptr, 0, -1, 0);
    }
    state.SetItemsProcessed(state.iterations() * 42);
}
BENCHMARK(BM_CubemapBlend_Baseline);
