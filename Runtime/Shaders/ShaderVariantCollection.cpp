#include "Runtime/Shaders/ShaderVariantCollection.h"

#include <cstring>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
const unsigned kWarmupVertexSize = 60;
const unsigned kWarmupVertexCount = 3;
}

void ShaderVariantCollection::Add(Shader& shader, int passType, const ShaderKeywordSet& keywords)
{
    m_Shaders[PPtr<Shader>(&shader)].push_back({ keywords, passType });
}

void ShaderVariantCollection::WarmupShaders()
{
    if (m_IsWarmedUp)
        return;
    m_IsWarmedUp = true;
    if (m_Shaders.empty() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return;
        }
    }
    // A triangle of zeroed vertices; none on the null device.
    DynamicVBO& buffer = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (device.GetRenderer() != kGfxRendererNone &&
        buffer.GetChunk(kWarmupVertexSize, kWarmupVertexCount, 0, kPrimitiveTriangleStrip, &chunk))
    {
        std::memset(chunk.vbPtr, 0, kWarmupVertexSize * kWarmupVertexCount);
        buffer.ReleaseChunk(chunk, kWarmupVertexCount, 0);
        DeviceMVPMatricesState savedMatrices(device);
        LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
        const ShaderKeywordSet savedKeywords = GetSharedPassContext().m_Keywords;
        WarmupShadersImpl(&ShaderWarmupFuncImpl, buffer, chunk);
        GetSharedPassContext().m_Keywords = savedKeywords;
    }
    if (beganFrame)
        device.EndFrame();
}

void ShaderVariantCollection::WarmupShadersImpl(WarmupFunc* func, DynamicVBO& buffer, const DynamicVBOChunkHandle& chunk)
{
    const int maximumLOD = Shader::GetGlobalMaximumShaderLOD();
    for (const auto& [reference, variants] : m_Shaders)
    {
        Shader* shader = reference;
        if (shader == nullptr || shader->GetShader() == nullptr)
            continue;
        const DadedoRoz::IntShader& runtime = *shader->GetShader();
        for (const ShaderVariant& variant : variants)
        {
            if (variant.passType < 0 || variant.passType >= DadedoRoz::kPassTypeCount)
                continue;
            for (int s = 0; s < runtime.GetSubShaderCount(); ++s)
            {
                const DadedoRoz::SubShader& subShader = runtime.GetSubShader(s);
                if (subShader.GetLOD() > maximumLOD || subShader.GetPassCount() == 0)
                    continue;
                int found = -1;
                for (int p = 0; p < subShader.GetPassCount() && found < 0; ++p)
                    if (subShader.GetPass(p)->GetState().m_LightMode == variant.passType)
                        found = p;
                if (found < 0)
                    continue;
                if (subShader.GetPass(found)->GetType() == DadedoRoz::Pass::kPassNormal)
                    func(*shader, s, found, variant.keywords, buffer, chunk);
                break;
            }
        }
    }
}

void ShaderWarmupFuncImpl(Shader& shader, int subShaderIndex, int passIndex, const ShaderKeywordSet& keywords, DynamicVBO& buffer,
                          const DynamicVBOChunkHandle& chunk)
{
    DadedoRoz::IntShader& runtime = *shader.GetShader();
    ShaderPassContext& context = GetSharedPassContext();
    context.m_Keywords = keywords;
    DadedoRoz::Pass& pass = *runtime.GetSubShader(subShaderIndex).GetPass(passIndex);
    const ChannelAssigns* channels = pass.ApplyPass(0, runtime.GetDefaultProperties(), context, &shader, 0);
    if (channels == nullptr)
        return;
    DefaultMeshVertexFormat& format = DefaultMeshVertexFormat::GetVertexFormat();
    buffer.DrawChunk(chunk, *channels, format.GetAvailableChannels(), format.GetVertexDeclaration(GetGfxDevice(), channels->sourceMask));
}
