#include "Runtime/Camera/Skybox.h"

#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"

bool Skybox::m_DisableSun = false;

namespace
{
    // The built-in values the sun writes, by their place in the device's table.
    enum { kVecWorldSpaceLightPos0 = 34, kVecForwardLightColor = 35 };

    // Just short of -1: the sky lands on the far plane without being clipped.
    const float kFarDepth = -0.999999F;

    DadedoRoz::SubShader* GetActiveSubShader(Zuvev::Material& material, int& subShaderIndex)
    {
        Shader* shader = material.GetShader();
        DadedoRoz::IntShader* runtime = shader != nullptr ? shader->GetShader() : nullptr;
        if (runtime == nullptr)
            return nullptr;
        subShaderIndex = shader->GetActiveSubShaderIndex();
        return &runtime->GetActiveSubShader();
    }

    template<class Format>
    void Draw(GfxBuffer* buffer, unsigned stride, Format& format, int firstVertex, int vertexCount, const ChannelAssigns& channels)
    {
        GfxDevice& device = GetGfxDevice();
        MeshBuffers buffers;
        buffers.vertexStreams[0].buffer = buffer;
        buffers.vertexStreams[0].stride = stride;
        buffers.vertexStreamCount = 1;
        buffers.vertexDecl = format.GetVertexDeclaration(device, channels.sourceMask);
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.firstVertex = (uint32_t)firstVertex;
        range.vertexCount = (uint32_t)vertexCount;
        AddDefaultVertexStreams(device, buffers, range, channels.sourceMask, format.GetAvailableChannels());
        device.DrawBuffers(nullptr, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDecl, channels);
    }

    void SetFarProjection(Matrix4x4f& projection, float nearClip)
    {
        projection.Get(2, 2) = kFarDepth;
        projection.Get(3, 2) = -1.0F;
        projection.Get(2, 3) = -1.999999F * nearClip;
    }
}

void Skybox::RenderSkybox(Zuvev::Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    // Stereo rendering is never enabled here, so the normal path is the only one.
    const float nearClip = camera.GetNear() * 0.01F;
    const float scale = camera.GetFar() * 10.0F;
    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition());
    world.Scale(Vector3f(scale, scale, scale));
    Matrix4x4f projection;
    if (!camera.GetOrthographic())
        camera.GetSkyboxProjectionMatrix(nearClip, projection);
    SetFarProjection(projection, nearClip);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);

    SetupSun(camera, device);

    Shader* shader = material->GetShader();
    const bool lit = shader != nullptr && shader->GetShader() != nullptr && shader->GetShader()->GetHasLitPasses();
    if (material->GetPassCount() == 6 && !lit)
    {
        for (int face = 0; face < 6; ++face)
            RenderSingleFace(material, face);
    }
    else
    {
        RenderAllFaces(material);
    }

    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetProjectionMatrix(savedProjection);
}

void Skybox::RenderSingleFace(Zuvev::Material* material, int face)
{
    int subShaderIndex = 0;
    DadedoRoz::SubShader* subShader = material != nullptr ? GetActiveSubShader(*material, subShaderIndex) : nullptr;
    if (subShader == nullptr || face < 0 || face >= 6 || face >= subShader->GetPassCount())
        return;
    if (subShader->GetPass(face)->GetType() != DadedoRoz::Pass::kPassNormal)
        return;
    const ChannelAssigns* channels = material->SetPassSlow(face, GetSharedPassContext(), subShaderIndex);
    if (channels == nullptr)
        return;
    Draw(SkyboxGenerator::GetSixFaceSkyboxVB(), sizeof(SkyboxGenerator::SixFaceSkyboxVertex), SkyboxGenerator::GetSixFaceSkyboxVertexFormat(),
         6 * face, 6, *channels);
}

void Skybox::RenderAllFaces(Zuvev::Material* material)
{
    int subShaderIndex = 0;
    DadedoRoz::SubShader* subShader = material != nullptr ? GetActiveSubShader(*material, subShaderIndex) : nullptr;
    if (subShader == nullptr)
        return;
    for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
    {
        const DadedoRoz::Pass& p = *subShader->GetPass(pass);
        const DadedoRoz::ShaderPassType mode = p.GetState().m_LightMode;
        if (mode != DadedoRoz::kPassAlways && mode != DadedoRoz::kPassVertex && mode != DadedoRoz::kPassForwardBase)
            continue;
        if (p.GetType() != DadedoRoz::Pass::kPassNormal)
            continue;
        const ChannelAssigns* channels = material->SetPassSlow(pass, GetSharedPassContext(), subShaderIndex);
        if (channels == nullptr)
            continue;
        GfxBuffer* buffer = SkyboxGenerator::GetCubemapSkyboxVB();
        Draw(buffer, sizeof(SkyboxGenerator::CubemapSkyboxVertex), SkyboxGenerator::GetCubemapSkyboxVertexFormat(), 0,
             SkyboxGenerator::GetCubemapSkyboxVertexCount(), *channels);
    }
}

void Skybox::SetupSun(const Camera&, GfxDevice& device)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    Light* sun = settings != nullptr ? settings->GetSun() : nullptr;
    Vector3f direction(0.0F, 0.0F, -1.0F);
    Vector4f color(0.0F, 0.0F, 0.0F, 0.0F);
    if (sun != nullptr)
    {
        if (const Transform* transform = sun->QueryComponent<Transform>())
            direction = transform->TransformDirection(direction);
        if (!m_DisableSun)
            color = sun->GetLightData().m_VertexLight.color;
    }
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    values.SetVectorParam(kVecWorldSpaceLightPos0, Vector4f(direction.x, direction.y, direction.z, 0.0F));
    values.SetVectorParam(kVecForwardLightColor, color);
    SetupVertexLightShaderParams(0, nullptr, GetSharedPassContext());

    // Skybox passes see no ambient light.
    ApplyBuiltinInstanceProperty writer(device, 7);
    SphericalHarmonicsL2 zero = {};
    SetSHConstants(writer, zero);
    if (writer.HasPendingProperties())
        writer.PerformFlushProperties();
}
