#include "Runtime/Camera/BuiltinInstanceProperties.h"

#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    enum
    {
        kTexDimCube = 4,
        kFirstReservedLightmapIndex = 0xFFFE,
        kSHVectorCount = 7,
    };

    const Vector4f kIdentityST(1.0F, 1.0F, 0.0F, 0.0F);

    DadedoRoz::FastPropertyName BuiltinVectorName(int index) { return DadedoRoz::FastPropertyName(kShaderPropBuiltinVectorBits | index); }
    DadedoRoz::FastPropertyName BuiltinTexEnvName(int index) { return DadedoRoz::FastPropertyName(kShaderPropBuiltinTexEnvBits | index); }

    bool SameProbe(const ReflectionSample::Probe& a, const ReflectionSample::Probe& b)
    {
        return a.box.GetCenter() == b.box.GetCenter() && a.box.GetExtent() == b.box.GetExtent() && a.textureID == b.textureID &&
               a.hdrDecode == b.hdrDecode && a.position == b.position && a.boxProjection == b.boxProjection;
    }

    bool SameSample(const ReflectionSample& a, const ReflectionSample& b)
    {
        return SameProbe(a.probes[0], b.probes[0]) && SameProbe(a.probes[1], b.probes[1]) && a.blend == b.blend;
    }

    bool SameSH(const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b)
    {
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        {
            if (a.sh[i] != b.sh[i])
                return false;
        }
        return true;
    }

    // One probe's five values; boxMinW is the w of its box minimum.
    void SetProbe(ApplyBuiltinInstanceProperty& writer, int texEnv, int firstVector, const ReflectionSample::Probe& probe, float boxMinW)
    {
        writer.SetBuiltinTexture(texEnv, probe.textureID, kTexDimCube);
        writer.SetBuiltinVector(firstVector + 0, probe.hdrDecode);
        const Vector3f& c = probe.box.GetCenter();
        const Vector3f& e = probe.box.GetExtent();
        writer.SetBuiltinVector(firstVector + 2, Vector4f(c.x - e.x, c.y - e.y, c.z - e.z, boxMinW));
        writer.SetBuiltinVector(firstVector + 1, Vector4f(c.x + e.x, c.y + e.y, c.z + e.z, 1.0F));
        const Vector3f& p = probe.position;
        writer.SetBuiltinVector(firstVector + 3, Vector4f(p.x, p.y, p.z, probe.boxProjection));
    }
}

// ---- the pending sheet

ApplyBuiltinInstanceProperty::ApplyBuiltinInstanceProperty() : ShaderPropertySheet(kMemShader) {}

ApplyBuiltinInstanceProperty::ApplyBuiltinInstanceProperty(GfxDevice& device, int reserveCount) : ShaderPropertySheet(kMemShader)
{
    Init(device);
    ReservePropertyCount(reserveCount);
}

ApplyBuiltinInstanceProperty::~ApplyBuiltinInstanceProperty() = default;

void ApplyBuiltinInstanceProperty::Init(GfxDevice& device)
{
    m_Device = &device;
    m_BuiltinParamValues = &device.GetBuiltinParamValues();
}

void ApplyBuiltinInstanceProperty::PerformFlushProperties()
{
    m_Device->SetShaderPropertiesCopied(*this);
    Clear(true);
}

void ApplyBuiltinInstanceProperty::SetBuiltinVector(int vectorIndex, const Vector4f& value)
{
    m_BuiltinParamValues->SetVectorParam(vectorIndex, value);
    SetVector(BuiltinVectorName(vectorIndex), value);
}

void ApplyBuiltinInstanceProperty::SetBuiltinTexture(int texEnvIndex, TextureID texture, int dimension)
{
    TexEnvData& data = m_BuiltinParamValues->texEnvs[texEnvIndex];
    data.textureID = texture;
    data.boundDimension = dimension;
    data.propertyName = BuiltinTexEnvName(texEnvIndex).index;
    SetTextureWithNoAuxiliaryProperties(BuiltinTexEnvName(texEnvIndex), texture, dimension);
}

// ---- LOD fade and handedness

void SetupLODFade(GfxDevice& device, ShaderPassContext& context, float fade)
{
    static const int kPercentage = keywords::Create("LOD_FADE_PERCENTAGE");
    static const int kCrossFade = keywords::Create("LOD_FADE_CROSSFADE");
    device.SetLODFade(std::fabs(fade));
    context.m_Keywords.Disable(kPercentage);
    context.m_Keywords.Disable(kCrossFade);
    if (fade > 0.0F)
        context.m_Keywords.Enable(kCrossFade);
    else if (fade < 0.0F)
        context.m_Keywords.Enable(kPercentage);
}

void SetupOddNegativeScale(GfxDevice& device, bool odd)
{
    device.GetBuiltinParamValues().vectors[kShaderVecWorldTransformParams].w = odd ? -1.0F : 1.0F;
}

// ---- spherical harmonics and reflections

void SetSHConstants(ApplyBuiltinInstanceProperty& writer, const SphericalHarmonicsL2& sh)
{
    writer.FlushPendingGroup();
    Vector4f vectors[kSHVectorCount];
    for (int channel = 0; channel < SphericalHarmonicsL2::kChannelCount; ++channel)
    {
        const float* c = sh.sh + channel * SphericalHarmonicsL2::kCoefficientCount;
        vectors[channel] = Vector4f(c[3], c[1], c[2], c[0] - c[6]);
        vectors[3 + channel] = Vector4f(c[4], c[5], 3.0F * c[6], c[7]);
    }
    vectors[6] = Vector4f(sh.sh[8], sh.sh[17], sh.sh[26], 1.0F);
    writer.ReservePropertyCount(writer.GetPropertyCount() + kSHVectorCount);
    for (int i = 0; i < kSHVectorCount; ++i)
        writer.SetBuiltinVector(kShaderVecSHAr + i, vectors[i]);
}

void SetReflections(ApplyBuiltinInstanceProperty& writer, const ReflectionSample& sample)
{
    writer.FlushPendingGroup();
    SetProbe(writer, kShaderTexEnvSpecCube0, kShaderVecSpecCube0HDR, sample.probes[0], sample.blend);
    SetProbe(writer, kShaderTexEnvSpecCube1, kShaderVecSpecCube0HDR + 4, sample.probes[1], 1.0F);
}

// ---- the caches

SHConstantCache::SHConstantCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats)
    : m_BatchRenderer(batchRenderer), m_Stats(stats)
{
    m_Zero.SetZero();
    m_Current.SetZero();
    ::SetSHConstants(m_BatchRenderer, m_Current);
}

void SHConstantCache::SetSHConstants(const SphericalHarmonicsL2& sh)
{
    if (SameSH(sh, m_Current))
        return;
    m_Current = sh;
    ::SetSHConstants(m_BatchRenderer, m_Current);
}

ReflectionProbeCache::ReflectionProbeCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats)
    : m_Stats(stats), m_BatchRenderer(batchRenderer)
{
    ::SetReflections(m_BatchRenderer, m_Current);
}

void ReflectionProbeCache::SetReflections(const ReflectionSample& sample)
{
    if (SameSample(sample, m_Current))
        return;
    m_Current = sample;
    ::SetReflections(m_BatchRenderer, m_Current);
}

LightmapSTCache::LightmapSTCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats)
    : m_BatchRenderer(batchRenderer), m_Stats(stats)
{
    ApplyIdentity();
}

void LightmapSTCache::Apply(const BaseRenderer& renderer, int staticBatchIndex)
{
    const LightmapIndices& indices = renderer.m_LightmapIndices;
    const bool lightmapped = indices.staticIndex < kFirstReservedLightmapIndex || indices.realtimeIndex < kFirstReservedLightmapIndex;
    if (staticBatchIndex == 0 && lightmapped)
    {
        m_BatchRenderer.FlushPendingGroup();
        m_BatchRenderer.SetBuiltinVector(kShaderVecLightmapST, renderer.m_LightmapST);
        m_BatchRenderer.SetBuiltinVector(kShaderVecDynamicLightmapST, renderer.m_LightmapSTDynamic);
        m_IdentitySet = false;
    }
    else if (!m_IdentitySet)
    {
        ApplyIdentity();
    }
}

void LightmapSTCache::ApplyIdentity()
{
    m_BatchRenderer.FlushPendingGroup();
    m_BatchRenderer.SetBuiltinVector(kShaderVecLightmapST, kIdentityST);
    m_BatchRenderer.SetBuiltinVector(kShaderVecDynamicLightmapST, kIdentityST);
    m_IdentitySet = true;
}
