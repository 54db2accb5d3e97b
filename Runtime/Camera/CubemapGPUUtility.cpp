#include "Runtime/Camera/CubemapGPUUtility.h"

#include <cmath>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    const int kHideFlagsHiddenMaterial = 61;
    const int kFilterPoint = 0;
    const int kFilterTrilinear = 2;
    const unsigned kClearColorOnly = 1;
    const float kDepthStep = 1.0F / 65536.0F;
    const int kFaceCount = 6;

    PPtr<Zuvev::Material> gBlendMaterial;
    PPtr<Zuvev::Material> gCopyMaterial;
    PPtr<Zuvev::Material> gBlurMaterial;

    struct CubemapGPUUtility_Static
    {
        DadedoRoz::FastPropertyName kSLPropMainTex{ "_MainTex" };
        DadedoRoz::FastPropertyName kSLPropTexel{ "_Texel" };
        DadedoRoz::FastPropertyName kSLPropLevel{ "_Level" };
        DadedoRoz::FastPropertyName kSLPropScale{ "_Scale" };
        DadedoRoz::FastPropertyName kSLPropRadius{ "_Radius" };
        DadedoRoz::FastPropertyName kSLPropTexA{ "_TexA" };
        DadedoRoz::FastPropertyName kSLPropTexB{ "_TexB" };
        DadedoRoz::FastPropertyName kSLPropValue{ "_value" };
    };

    // Made on first use, after the property names exist.
    const CubemapGPUUtility_Static& Props()
    {
        static const CubemapGPUUtility_Static props;
        return props;
    }

    // The cube directions of the four corners of each face (+X, -X, +Y, -Y, +Z, -Z).
    const float dx_coord[kFaceCount][4][3] = {
        { { 1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 } },
        { { -1, 1, -1 }, { -1, 1, 1 }, { -1, -1, 1 }, { -1, -1, -1 } },
        { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } },
        { { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 }, { -1, -1, -1 } },
        { { -1, 1, 1 }, { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } },
        { { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 } },
    };

    Shader* FindShader(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(name) : nullptr;
    }

    Zuvev::Material* GetMaterial(PPtr<Zuvev::Material>& material, Shader* shader)
    {
        Zuvev::Material* existing = material;
        if (existing == nullptr)
        {
            existing = Zuvev::Material::CreateMaterial(shader, kHideFlagsHiddenMaterial);
            material = existing;
        }
        else if (existing->GetShaderPPtr() != PPtr<Shader>(shader))
            existing->SetShader(shader);  // the registry now names another shader
        return existing;
    }

    void DestroyMaterial(PPtr<Zuvev::Material>& material)
    {
        if (Zuvev::Material* existing = material)
            DestroySingleObject(existing);
        material = PPtr<Zuvev::Material>();
    }

    void Cleanup(void*) { ReleaseCubemapGPUMaterials(); }
    RegisterRuntimeInitializeAndCleanup s_RegisterCleanup(nullptr, Cleanup);

    // The material whose pass 0 is applied, with the per-draw values the next
    // face hands to the device.
    class MaterialStateCache
    {
    public:
        MaterialStateCache() : m_Device(GetGfxDevice()) {}

        void SetMaterial(Zuvev::Material* material)
        {
            if (material == m_Material)
                return;
            m_Material = material;
            m_Pass = 0;
            Shader* shader = material->GetShader();
            const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
            m_Channels = material->SetPassSlow(m_Pass, GetSharedPassContext(), subShader);
        }

        GfxDevice& m_Device;
        Zuvev::Material* m_Material = nullptr;
        int m_Pass = 0;
        const ChannelAssigns* m_Channels = nullptr;
        ShaderPropertySheet m_Properties;
    };

    void RenderFace(GfxDevice& device, MaterialStateCache& cache, RenderTexture* target, int mip, int face, float z)
    {
        RenderTexture::SetActive(target, mip, face, 0);
        const GraphicsCaps& caps = GetGraphicsCaps();
        if (caps.hasHiddenSurfaceRemoval || caps.usesTiledGPU)
            device.Clear(kClearColorOnly, ColorRGBAf(1.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0);
        LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
        device.SetShaderPropertiesCopied(cache.m_Properties);
        cache.m_Properties.Clear(true);

        const float (*corners)[3] = dx_coord[face];
        device.ImmediateBegin(kPrimitiveQuads, cache.m_Channels);
        device.ImmediateTexCoordAll(corners[0][0], corners[0][1], corners[0][2]);
        device.ImmediateVertex(0.0F, 0.0F, z);
        device.ImmediateTexCoordAll(corners[3][0], corners[3][1], corners[3][2]);
        device.ImmediateVertex(0.0F, 1.0F, z);
        device.ImmediateTexCoordAll(corners[2][0], corners[2][1], corners[2][2]);
        device.ImmediateVertex(1.0F, 1.0F, z);
        device.ImmediateTexCoordAll(corners[1][0], corners[1][1], corners[1][2]);
        device.ImmediateVertex(1.0F, 0.0F, z);
        device.ImmediateEnd();
    }

    // The fractional level of the blurred chain that mip's final copy
    // samples: 7 for the 1x1 mip; else from c = base^1.9 x 2N, with 2^k the
    // largest power of two (k from 8 down) not above c, (k - 1) + (c - 2^k) / 2^k.
    // Where c is below 1 no power is found and the level is 0.
    float ConvolutionLevel(float base, bool oneByOne, int sourceWidth)
    {
        if (oneByOne)
            return 7.0F;
        const float c = std::pow(base, 1.9F) * 2.0F * (float)sourceWidth;
        for (int k = 8; k >= 0; --k)
        {
            const float power = (float)(1 << k);
            if (power <= c)
                return (float)(k - 1) + (c - power) / power;
        }
        return 0.0F;
    }

    // Draws one face, stepping the depth down for the next.
    struct FaceDrawer
    {
        GfxDevice& device;
        MaterialStateCache& cache;
        int faceMask;
        float z = 1.0F - kDepthStep;

        template<class SetValues>
        void ForEachFace(Zuvev::Material* material, RenderTexture* target, int mip, SetValues setValues)
        {
            for (int face = 0; face < kFaceCount; ++face)
            {
                if ((faceMask & (1 << face)) == 0)
                    continue;
                cache.SetMaterial(material);
                setValues(cache.m_Properties);
                RenderFace(device, cache, target, mip, face, z);
                z -= kDepthStep;
            }
        }

        void Copy(Zuvev::Material* copy, RenderTexture* from, float level, RenderTexture* target, int mip)
        {
            const CubemapGPUUtility_Static& props = Props();
            ForEachFace(copy, target, mip, [&](ShaderPropertySheet& sheet) {
                sheet.SetTexture(props.kSLPropMainTex, from);
                sheet.SetFloat(props.kSLPropLevel, level);
            });
        }
    };
}

void ReleaseCubemapGPUMaterials()
{
    DestroyMaterial(gBlendMaterial);
    DestroyMaterial(gCopyMaterial);
    DestroyMaterial(gBlurMaterial);
}

bool CubemapGPUBlend(Texture* a, Texture* b, float value, RenderTexture* destination)
{
    Shader* shader = FindShader("Hidden/CubeBlend");
    if (shader == nullptr || destination == nullptr)
        return false;
    Zuvev::Material* material = GetMaterial(gBlendMaterial, shader);
    const CubemapGPUUtility_Static& props = Props();
    material->SetTexture(props.kSLPropTexA, a);
    material->SetTexture(props.kSLPropTexB, b);
    material->SetFloat(props.kSLPropValue, value < 0.0F ? 0.0F : (value > 1.0F ? 1.0F : value));

    MaterialStateCache cache;
    cache.SetMaterial(material);
    GfxDevice& device = cache.m_Device;
    const float z = 1.0F - kDepthStep;
    int mip = 0;
    for (int size = destination->GetDataWidth(); size > 0; size >>= 1, ++mip)
    {
        for (int face = 0; face < kFaceCount; ++face)
        {
            cache.m_Properties.SetFloat(props.kSLPropLevel, (float)mip);
            RenderFace(device, cache, destination, mip, face, z);
        }
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    return true;
}

int CubemapGPUConvolution(RenderTexture* source, RenderTexture* temporary, bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip,
                          bool finalPass)
{
    if (source == nullptr || temporary == nullptr)
        return -1;
    Shader* copyShader = FindShader("Hidden/CubeCopy");
    Shader* blurShader = FindShader("Hidden/CubeBlur");
    if (copyShader == nullptr || blurShader == nullptr)
        return -1;
    Zuvev::Material* copy = GetMaterial(gCopyMaterial, copyShader);
    Zuvev::Material* blur = GetMaterial(gBlurMaterial, blurShader);
    const CubemapGPUUtility_Static& props = Props();

    source->SetFilterMode(kFilterPoint);
    temporary->SetFilterMode(kFilterPoint);
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState savedMatrices(device);
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        device.IsValidState();
    }
    MaterialStateCache cache;
    FaceDrawer drawer{ device, cache, faceMask };
    const int width = source->GetDataWidth();
    const bool distinct = source != temporary;

    // Each mip blurred from the one above it: odd mips into the temporary
    // texture, even ones back into the source.
    bool lastWasOneByOne = false;
    if (width >= 2)
    {
        for (unsigned i = 1; i < 32 && (width >> i) >= 1 && i <= endMip; ++i)
        {
            const int size = width >> i;
            if (i < startMip)
            {
                if (distinct && i == startMip - 1 && (i & 1) != 0 && !skipPrimeCopy)
                    drawer.Copy(copy, source, (float)(startMip - 1), temporary, (int)(startMip - 1));
            }
            else
            {
                const float texel = 1.0F / (float)size;
                RenderTexture* from = (i & 1) != 0 ? source : temporary;
                RenderTexture* into = (i & 1) != 0 ? temporary : source;
                drawer.ForEachFace(blur, into, (int)i, [&](ShaderPropertySheet& sheet) {
                    sheet.SetFloat(props.kSLPropTexel, texel);
                    sheet.SetFloat(props.kSLPropScale, 1.0F);
                    sheet.SetFloat(props.kSLPropRadius, 3.0F);
                    sheet.SetFloat(props.kSLPropLevel, (float)(i - 1));
                    sheet.SetTexture(props.kSLPropMainTex, from);
                });
            }
            lastWasOneByOne = size == 1;
        }
    }

    int result = 0;
    if (lastWasOneByOne && finalPass)
    {
        for (unsigned j = 0; j < 32 && (width >> j) >= 1; ++j)
            if (j < startMip || (j & 1) == 0)
                drawer.Copy(copy, source, (float)j, temporary, (int)j);
        temporary->SetFilterMode(kFilterTrilinear);
        float base = 0.0F;
        for (unsigned u = 1; u < 32 && (width >> u) >= 1; ++u)
        {
            base += 1.0F / 6.0F;
            const float level = ConvolutionLevel(base, (width >> u) == 1, width);
            drawer.Copy(copy, temporary, level, source, (int)u);
        }
        result = (faceMask >> 5) & 1;
    }
    else if (distinct && width >= 2)
    {
        bool lastCopiedOneByOne = false;
        for (unsigned i = 1; i < 32 && (width >> i) >= 1; i += 2)
        {
            if (startMip <= i && i <= endMip)
            {
                drawer.Copy(copy, temporary, (float)i, source, (int)i);
                lastCopiedOneByOne = (width >> i) == 1;
            }
        }
        result = ((faceMask & (1 << 5)) != 0 && lastCopiedOneByOne) ? 1 : 0;
    }

    RenderTexture::SetActive(nullptr, 0, -1, 0);
    if (result == 1)
        source->SetFilterMode(kFilterTrilinear);
    if (beganFrame)
        device.EndFrame();
    return result;
}
